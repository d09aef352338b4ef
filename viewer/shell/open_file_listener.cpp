// Serving open-file requests from the event loop.
#include "viewer/shell/open_file_listener.h"

#include <QSocketNotifier>

namespace znl {

// Ties the server's descriptor to the event loop: whenever it turns readable, one request goes
// through `handler_` and its result replaces `last_`. `server_` is initialised first because the
// notifier needs its descriptor.
OpenFileListener::OpenFileListener(std::unique_ptr<OpenFileServer> server, Handler handler, QObject* parent)
    : QObject(parent), server_(std::move(server)), handler_(std::move(handler)),
      notifier_(new QSocketNotifier(server_->fd(), QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, [this] { last_ = server_->serveOne(handler_); });
}

OpenFileListener::~OpenFileListener() = default;

} // namespace znl
