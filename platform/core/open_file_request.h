// The open-file request: how a program hands a file (and a line) to the running viewer.
//
// The viewer listens on the Unix stream socket "Zanola:MAINFRAME" in its user's socket directory,
// `$XDG_RUNTIME_DIR/zanola/` or, without that variable, `/tmp/zanola-<uid>/`. The directory is
// created with mode 0700 and refused unless it is a real directory owned by the user that no one else
// may enter: another user who could reach the socket could feed the viewer files, and one who could
// place a socket there could read the paths a launcher sends.
//
// One connection carries one request, and the viewer answers it with one byte:
//
//     "ZanolaOpenFile"   14 bytes, the request's name
//     version            16 bits, little-endian; 2 (the first form carried a 16-bit line here)
//     line               32 bits, little-endian; 1 is the first line, 0 means no line
//     path length        16 bits, little-endian; 1 to 4096
//     path               that many bytes: an absolute path, as it is (no NUL, case kept)
//     answer             1 byte from the viewer: 1 handled, 0 not
//
// The path is absolute because the viewer resolves nothing against its own current directory,
// which is not the sender's.
//
// The viewer's event loop drives the server side without ever waiting on a client: `accept` takes
// one waiting client (never blocking on an idle socket), and its `OpenFileConnection` reads what
// has arrived whenever its descriptor is readable, until the request is whole, malformed or past
// its deadline (viewer/shell/open_file_listener.h). The handler that gets a whole request must
// answer at once (the viewer queues the file and opens it later), so no request waits for
// another. `serveOne` does all of it in one call, waiting up to `kRequestReadTimeout`, for tools
// and tests. A program that finds `ListenResult::AnotherViewer` hands its file over with
// `sendOpenFileRequest` instead.
#pragma once

#include "platform/core/export.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace znl {

inline constexpr const char* kOpenFileRequestName = "ZanolaOpenFile";
/// The form of the request's bytes that this build reads and writes.
inline constexpr std::uint16_t kOpenFileRequestVersion = 2;
inline constexpr const char* kViewerSocketName = "Zanola:MAINFRAME";
/// The longest path a request carries, in bytes.
inline constexpr std::size_t kMaxRequestPath = 4096;
/// How long the viewer waits for the rest of a request once a client has connected.
inline constexpr std::chrono::milliseconds kRequestReadTimeout{2000};

struct OpenFileRequest {
    std::string path;
    std::uint32_t line = 0; ///< 1 for the first line; 0 when no line is meant
};

/// The request's bytes, or none when the path is empty, relative, holds a NUL or is longer than
/// `kMaxRequestPath`.
[[nodiscard]] ZNL_PLATFORM_API std::optional<std::string> encodeOpenFileRequest(const OpenFileRequest& request);

enum class RequestParse {
    Complete,   ///< exactly one whole request
    Incomplete, ///< a beginning that may still become a request
    Malformed,  ///< can never become one: another name or version, a bad length or path, bytes beyond the end
};

/// Reads `bytes` as a request. A malformed beginning is told as soon as it shows, so a reader
/// never waits for the rest of a request that it will refuse anyway.
[[nodiscard]] ZNL_PLATFORM_API RequestParse parseOpenFileRequest(std::string_view bytes, OpenFileRequest* request);

/// The socket directory (ending without '/'), checked as the file head says. With `create` a
/// missing directory is made first; without it a missing one answers none and leaves `problem`
/// empty. Any other failure answers none with the reason in `problem`.
[[nodiscard]] ZNL_PLATFORM_API std::optional<std::string> viewerSocketDirectory(bool create, std::string& problem);

enum class OpenFileAnswer {
    Handled,       ///< the viewer answered 1
    NotHandled,    ///< the viewer answered 0, or refused the request
    NoViewer,      ///< no viewer listens
    NotResponding, ///< a viewer listens but gave no answer in time
    Unusable,      ///< the socket directory or the path cannot be used; `problem` says why
};

/// Sends one request to the running viewer and waits up to `timeout` for its answer.
[[nodiscard]] ZNL_PLATFORM_API OpenFileAnswer sendOpenFileRequest(const std::string& path, std::uint32_t line,
                                                    std::chrono::milliseconds timeout, std::string* problem = nullptr);

enum class ListenResult {
    Listening,     ///< this server now owns the socket
    AnotherViewer, ///< a live viewer already listens; nothing was touched
    Failed,        ///< `problem` says why
};

enum class ServeResult {
    Handled,      ///< the handler accepted the request; the client was answered 1
    NotHandled,   ///< the handler refused it; answered 0
    Malformed,    ///< a request that can never be served; answered 0
    TimedOut,     ///< the client did not send a whole request in time
    PeerRefused,  ///< the client runs under another user id; closed unread
    NothingToRead ///< no client was waiting
};

/// One accepted client of this user, read without waiting.
class ZNL_PLATFORM_API OpenFileConnection {
public:
    OpenFileConnection(int fd, std::chrono::milliseconds readTimeout);
    ~OpenFileConnection();
    OpenFileConnection(const OpenFileConnection&) = delete;
    OpenFileConnection& operator=(const OpenFileConnection&) = delete;

    int fd() const { return fd_; }
    /// Reads what has arrived: Complete (see `request`), Incomplete (wait for more, until
    /// `expired`) or Malformed (also a client that closed halfway).
    [[nodiscard]] RequestParse readAvailable();
    const OpenFileRequest& request() const { return request_; }
    /// The time by which the whole request must have arrived.
    std::chrono::steady_clock::time_point deadline() const { return deadline_; }
    bool expired() const;
    /// Sends the one byte of the answer.
    void answer(bool handled);

private:
    int fd_;
    std::chrono::steady_clock::time_point deadline_;
    std::string bytes_;
    OpenFileRequest request_;
    bool closed_ = false;
};

/// The viewer's listening end. At most one server listens per socket directory: `listen` probes
/// the socket under a lock file, so of two viewers starting at once exactly one listens, and a
/// socket file that no one listens on any more is replaced.
class ZNL_PLATFORM_API OpenFileServer {
public:
    using Handler = std::function<bool(const OpenFileRequest&)>;

    OpenFileServer() = default;
    /// Stops listening and removes the socket file, unless another server has replaced it since.
    ~OpenFileServer();
    OpenFileServer(const OpenFileServer&) = delete;
    OpenFileServer& operator=(const OpenFileServer&) = delete;

    [[nodiscard]] ListenResult listen(std::string& problem);
    /// The listening socket for the caller's read notifier, or -1.
    int fd() const { return fd_; }
    /// Accepts one waiting client of this user, to be read as its data arrives; null when none
    /// waits (`NothingToRead`) or it runs under another user id (`PeerRefused`, closed unread).
    [[nodiscard]] std::unique_ptr<OpenFileConnection> accept(ServeResult& result,
                                               std::chrono::milliseconds readTimeout = kRequestReadTimeout);
    /// Accepts one waiting client of this user, reads its request within `readTimeout`, gives it
    /// to `handler` and answers. Clients of other users are closed unread.
    [[nodiscard]] ServeResult serveOne(const Handler& handler, std::chrono::milliseconds readTimeout = kRequestReadTimeout);

private:
    void stop();

    int fd_ = -1;
    std::string socketPath_;
    std::uint64_t device_ = 0; ///< identity of the socket file this server made
    std::uint64_t inode_ = 0;
};

} // namespace znl
