// The viewer's end of the open-file requests: a second `zanola FILE`, the grep launcher.
#pragma once

#include "platform/core/open_file_request.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace znl {

/// Serves the requests that reach a listening server on the GUI thread without ever waiting there:
/// a client's bytes are read as they arrive (a half-sent request holds nothing up), and a whole
/// request is only checked and queued before it is answered. The queued files are opened one at a
/// time from the event loop, never inside another opening (whose boxes run the loop again), so a
/// burst of requests cannot nest. A request for a file that cannot be read (missing, not a regular
/// file) is answered 0 at once, and the failures of a burst are told in one box.
class OpenFileListener : public QObject {
    Q_OBJECT

public:
    /// Opens a queued file; its failures tell the user themselves.
    using Opener = std::function<void(const OpenFileRequest&)>;

    /// `server` listens already.
    OpenFileListener(std::unique_ptr<OpenFileServer> server, Opener opener, QObject* parent);
    ~OpenFileListener() override;

    /// The result of the last request served, for tests and diagnostics.
    ServeResult lastResult() const { return last_; }
    /// Requests accepted and not yet opened, and failures not yet told.
    bool settled() const { return queue_.empty() && failures_.empty() && !opening_; }

private:
    struct Client {
        std::unique_ptr<OpenFileConnection> connection;
        std::unique_ptr<QSocketNotifier> notifier;
    };

    void acceptWaiting();
    void readFrom(OpenFileConnection* connection);
    void dropExpired();
    void remove(OpenFileConnection* connection);
    bool accept(const OpenFileRequest& request);
    void openNext();
    void tellFailures();

    std::unique_ptr<OpenFileServer> server_;
    Opener opener_;
    QSocketNotifier* notifier_;
    QTimer* expiry_;
    QTimer* failureTimer_;
    std::vector<Client> clients_;
    std::deque<OpenFileRequest> queue_;
    bool opening_ = false;
    std::vector<std::string> failures_;
    bool telling_ = false;
    ServeResult last_ = ServeResult::NothingToRead;
};

} // namespace znl
