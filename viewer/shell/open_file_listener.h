// The viewer's end of the open-file requests: a second `zanola FILE`, the grep launcher.
#pragma once

#include "platform/core/open_file_request.h"

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace znl {

/// Serves the requests that reach a listening server, one per readable event, on the GUI thread.
class OpenFileListener : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<bool(const OpenFileRequest&)>;

    /// `server` listens already; `handler` opens the file and answers whether it did.
    OpenFileListener(std::unique_ptr<OpenFileServer> server, Handler handler, QObject* parent);
    ~OpenFileListener() override;

    /// The result of the last request served, for tests and diagnostics.
    ServeResult lastResult() const { return last_; }

private:
    std::unique_ptr<OpenFileServer> server_;
    Handler handler_;
    QSocketNotifier* notifier_;
    ServeResult last_ = ServeResult::NothingToRead;
};

} // namespace znl
