// Serving open-file requests from the event loop.
#include "viewer/shell/open_file_listener.h"

#include "platform/core/file_contents.h"
#include "platform/core/message_boxes.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace znl {

namespace {

/// Clients still sending at once; one more makes the oldest give way (answered 0), so that a
/// program opening connections without end cannot use up the viewer's descriptors.
constexpr std::size_t kMaxClients = 64;
/// The failures a box names one by one; the rest are counted.
constexpr std::size_t kFailuresNamed = 10;
/// How long failures gather before they are told: a burst of requests is one box.
constexpr int kFailureGatherMs = 200;

} // namespace

OpenFileListener::OpenFileListener(std::unique_ptr<OpenFileServer> server, Opener opener, QObject* parent)
    : QObject(parent), server_(std::move(server)), opener_(std::move(opener)),
      notifier_(new QSocketNotifier(server_->fd(), QSocketNotifier::Read, this)), expiry_(new QTimer(this)),
      failureTimer_(new QTimer(this)) {
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptWaiting(); });
    expiry_->setInterval(100);
    connect(expiry_, &QTimer::timeout, this, [this] { dropExpired(); });
    failureTimer_->setSingleShot(true);
    failureTimer_->setInterval(kFailureGatherMs);
    connect(failureTimer_, &QTimer::timeout, this, [this] { tellFailures(); });
}

OpenFileListener::~OpenFileListener() = default;

void OpenFileListener::acceptWaiting() {
    for (;;) {
        ServeResult result;
        std::unique_ptr<OpenFileConnection> connection = server_->accept(result);
        if (!connection) {
            if (result == ServeResult::PeerRefused)
                last_ = result;
            return;
        }
        if (clients_.size() >= kMaxClients) {
            clients_.front().connection->answer(false);
            last_ = ServeResult::TimedOut;
            clients_.erase(clients_.begin());
        }
        OpenFileConnection* raw = connection.get();
        auto notifier = std::make_unique<QSocketNotifier>(raw->fd(), QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this, [this, raw] { readFrom(raw); });
        clients_.push_back({std::move(connection), std::move(notifier)});
        expiry_->start();
        readFrom(raw);
    }
}

void OpenFileListener::readFrom(OpenFileConnection* connection) {
    switch (connection->readAvailable()) {
    case RequestParse::Incomplete: return;
    case RequestParse::Malformed:
        connection->answer(false);
        last_ = ServeResult::Malformed;
        break;
    case RequestParse::Complete: {
        const bool accepted = accept(connection->request());
        connection->answer(accepted);
        last_ = accepted ? ServeResult::Handled : ServeResult::NotHandled;
        break;
    }
    }
    remove(connection);
}

void OpenFileListener::dropExpired() {
    for (std::size_t i = clients_.size(); i-- > 0;)
        if (clients_[i].connection->expired()) {
            last_ = ServeResult::TimedOut;
            clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    if (clients_.empty())
        expiry_->stop();
}

void OpenFileListener::remove(OpenFileConnection* connection) {
    // Deleting a notifier from inside its own signal is not allowed: it goes once the loop is back.
    const auto found = std::find_if(clients_.begin(), clients_.end(),
                                    [connection](const Client& client) { return client.connection.get() == connection; });
    if (found == clients_.end())
        return;
    found->notifier->setEnabled(false);
    found->notifier.release()->deleteLater();
    clients_.erase(found);
}

bool OpenFileListener::accept(const OpenFileRequest& request) {
    // What can be known without reading: a file that is not there or no regular file fails now,
    // and the sender is told so.
    const FileRead check = checkRegularFile(request.path);
    if (check.problem != ReadProblem::None && check.problem != ReadProblem::TooLarge) {
        failures_.push_back(check.message(request.path));
        if (!failureTimer_->isActive())
            failureTimer_->start();
        return false;
    }
    queue_.push_back(request);
    if (queue_.size() == 1)
        QTimer::singleShot(0, this, [this] { openNext(); });
    return true;
}

void OpenFileListener::openNext() {
    // An opening that shows a box runs the event loop; the next file waits until it is done.
    if (opening_ || queue_.empty())
        return;
    opening_ = true;
    const OpenFileRequest request = queue_.front();
    queue_.pop_front();
    opener_(request);
    opening_ = false;
    if (!queue_.empty())
        QTimer::singleShot(0, this, [this] { openNext(); });
}

void OpenFileListener::tellFailures() {
    if (telling_ || failures_.empty())
        return;
    telling_ = true;
    std::vector<std::string> told;
    told.swap(failures_);
    std::string text = told.size() == 1 ? "A requested file could not be opened:"
                                        : std::to_string(told.size()) + " requested files could not be opened:";
    for (std::size_t i = 0; i < told.size() && i < kFailuresNamed; ++i)
        text += "\n" + told[i] + ".";
    if (told.size() > kFailuresNamed)
        text += "\n... and " + std::to_string(told.size() - kFailuresNamed) + " more.";
    showError(text);
    telling_ = false;
    // Those that failed while the box was open are told in one more.
    if (!failures_.empty())
        failureTimer_->start();
}

} // namespace znl
