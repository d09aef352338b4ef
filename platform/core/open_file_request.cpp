// The open-file request over a Unix stream socket: its bytes, the socket directory, the client and
// the viewer's listening end.
#include "platform/core/open_file_request.h"

#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace znl {

namespace {

using Clock = std::chrono::steady_clock;

// The offsets add up from the name's 14 bytes: version at 14, line at 16, path length at 20, and
// the path itself at 22, which is the header length. The encoder appends its fields in this same
// order, so a change here needs one there.
constexpr std::size_t kNameLength = std::char_traits<char>::length(kOpenFileRequestName);
constexpr std::size_t kVersionAt = kNameLength;
constexpr std::size_t kLineAt = kVersionAt + 2;
constexpr std::size_t kPathLengthAt = kLineAt + 4;
constexpr std::size_t kHeaderLength = kPathLengthAt + 2;
constexpr int kListenBacklog = 16;
/// How long a client waits between attempts while the viewer's queue of connections is full.
constexpr std::chrono::milliseconds kBusyRetry{10};

/// Closes its descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same number twice, and the second close could hit an unrelated
    // descriptor that had been given that number meanwhile.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor to a new owner. The -1 left behind keeps the destructor from closing
    // it.
    int release() { return std::exchange(fd_, -1); }
    // Closes the held descriptor before taking the new one, so a retry loop can put a fresh socket
    // here on each round without leaking the last.
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// The casts through `unsigned char` keep bytes from 0x80 up from being sign-extended. Bytes 2C 01
// give 0x2C + 0x100 = 300. The caller must make sure that `at + 1` lies inside `bytes`.
std::uint16_t little16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t little32(std::string_view bytes, std::size_t at) {
    return little16(bytes, at) | std::uint32_t{little16(bytes, at + 2)} << 16;
}

void appendLittle16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
}

void appendLittle32(std::string& bytes, std::uint32_t value) {
    appendLittle16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    appendLittle16(bytes, static_cast<std::uint16_t>(value >> 16));
}

bool acceptablePath(std::string_view path) {
    // The test for empty comes first because `front()` on an empty view is undefined.
    return !path.empty() && path.size() <= kMaxRequestPath && path.front() == '/' &&
           path.find('\0') == std::string_view::npos;
}

/// The whole length of the request that `bytes` begins, as far as its header tells it yet.
std::size_t requestLength(std::string_view bytes) {
    // For a path of 10 bytes this says 22 until the header is whole and 32 from then on. The
    // length is used unchecked, so the parser must have accepted the header before.
    return bytes.size() < kHeaderLength ? kHeaderLength : kHeaderLength + little16(bytes, kPathLengthAt);
}

std::string systemError(const char* pattern, const std::string& path) {
    // Reads `errno`, so it must be called before anything else can change it. The pattern needs
    // two `%s`: the path, then the error text.
    return format(pattern, path.c_str(), std::strerror(errno));
}

bool socketAddress(const std::string& path, sockaddr_un& address, std::string& problem) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // `>=` rather than `>` because the terminating NUL, copied below with the path, needs a place
    // too.
    if (path.size() >= sizeof address.sun_path) {
        problem = format("The viewer's socket path %s is too long for a socket.", path.c_str());
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string socketPathIn(const std::string& directory) { return joinPath(directory, kViewerSocketName); }

int connectTo(int fd, const sockaddr_un& address) {
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// Non-blocking, so connecting, sending and receiving return at once and every wait goes through
// `waitFor` with its deadline. Close-on-exec keeps the socket out of programs started by this one.
int newSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// Asks the kernel who is at the other end instead of trusting anything the peer sends. Both sides
// use it: the client on the viewer, the server on each client. A failed query counts as another
// user.
bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && length == sizeof credentials &&
           credentials.uid == ::geteuid();
}

/// Waits until `fd` is ready for `events` or `deadline` has passed; false on the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // The time left is computed anew on each round, so signals that interrupt the poll cannot
        // stretch the wait. Rounding up turns 0.4 ms into 1 ms rather than a poll of 0 that would
        // give up early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd entry{fd, events, 0};
        // Past the deadline the timeout is 0, not negative, which would wait forever. A descriptor
        // that is already ready is then still reported as ready. An error or hang-up also counts
        // as ready, and the caller's next call on the socket finds it.
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// `Stale` is the one result on which `listen` removes a file; `Missing` goes straight on to
// binding.
enum class Probe { Live, Stale, Missing, Failed };

/// Whether someone listens at `address`. A listener whose queue is full is alive too.
Probe probe(const sockaddr_un& address, std::string& problem) {
    // The connection is dropped on return without a byte sent. The live viewer that accepts it
    // sees a client that closed early, which `readAvailable` reports as malformed.
    Descriptor fd(newSocket());
    if (!fd.valid()) {
        problem = systemError("Cannot make a socket for %s: %s.", address.sun_path);
        return Probe::Failed;
    }
    if (connectTo(fd.get(), address) == 0 || errno == EAGAIN || errno == EINPROGRESS)
        return Probe::Live;
    // Refused means that the name exists but nobody listens behind it. That can also be a file
    // that is no socket, so `listen` checks the kind before it unlinks.
    if (errno == ECONNREFUSED)
        return Probe::Stale;
    if (errno == ENOENT)
        return Probe::Missing;
    problem = systemError("Cannot reach the viewer's socket %s: %s.", address.sun_path);
    return Probe::Failed;
}

} // namespace

std::optional<std::string> encodeOpenFileRequest(const OpenFileRequest& request) {
    // This check also makes the cast of the path length below lossless, since 4096 fits in 16
    // bits. The path "/a" gives 22 + 2 = 24 bytes.
    if (!acceptablePath(request.path))
        return std::nullopt;
    std::string bytes(kOpenFileRequestName);
    appendLittle16(bytes, kOpenFileRequestVersion);
    appendLittle32(bytes, request.line);
    appendLittle16(bytes, static_cast<std::uint16_t>(request.path.size()));
    bytes += request.path;
    return bytes;
}

RequestParse parseOpenFileRequest(std::string_view bytes, OpenFileRequest* request) {
    // Only as much of the name as has arrived is compared: "Zan" may still become a request, while
    // "Zax" is refused at its third byte.
    const std::size_t nameBytes = std::min(bytes.size(), kNameLength);
    if (bytes.substr(0, nameBytes) != std::string_view(kOpenFileRequestName, nameBytes))
        return RequestParse::Malformed;
    // The version is judged as soon as its two bytes are there, before the fields after it, whose
    // layout depends on it.
    if (bytes.size() >= kLineAt && little16(bytes, kVersionAt) != kOpenFileRequestVersion)
        return RequestParse::Malformed;
    if (bytes.size() < kHeaderLength)
        return RequestParse::Incomplete;
    const std::size_t pathLength = little16(bytes, kPathLengthAt);
    // This bound also limits the reader's buffer: no request grows past 22 + 4096 = 4118 bytes.
    if (pathLength == 0 || pathLength > kMaxRequestPath)
        return RequestParse::Malformed;
    // `substr` cuts at the end of what has arrived, so a partial path, even an empty one, can be
    // checked for its leading slash and for NULs right away.
    const std::string_view path = bytes.substr(kHeaderLength, pathLength);
    if ((!path.empty() && path.front() != '/') || path.find('\0') != std::string_view::npos)
        return RequestParse::Malformed;
    if (bytes.size() > kHeaderLength + pathLength)
        return RequestParse::Malformed;
    if (path.size() < pathLength)
        return RequestParse::Incomplete;
    // The output is written only for a whole request, so it keeps its old contents on any other
    // result. Null just checks the bytes.
    if (request) {
        request->line = little32(bytes, kLineAt);
        request->path.assign(path);
    }
    return RequestParse::Complete;
}

std::optional<std::string> viewerSocketDirectory(bool create, std::string& problem) {
    // Callers tell a missing directory from a failure by whether `problem` is empty, so an old
    // text must not survive.
    problem.clear();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative value is no runtime directory at all: it would move with the current directory.
    const std::string directory = runtime && runtime[0] == '/'
                                      ? joinPath(runtime, "zanola")
                                      : format("/tmp/zanola-%u", static_cast<unsigned>(::geteuid()));
    // An existing entry is no error here, because the checks below judge whatever stands at that
    // name.
    if (create && ::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = systemError("Cannot create the directory %s for the viewer's socket: %s.", directory);
        return std::nullopt;
    }
    struct stat info {};
    // `lstat` does not follow a symbolic link, so a link at this name fails the directory test
    // even when it leads to a proper directory.
    if (::lstat(directory.c_str(), &info) != 0) {
        if (errno != ENOENT || create)
            problem = systemError("Cannot use the directory %s for the viewer's socket: %s.", directory);
        return std::nullopt;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        problem = format("%s is not a directory of your own, so the viewer's socket cannot live there.",
                         directory.c_str());
        return std::nullopt;
    }
    // Any permission bit for group or others refuses the directory: mode 750 leaves 050 and fails,
    // mode 700 leaves 0.
    if ((info.st_mode & 077) != 0) {
        problem = format("%s is open to other users (mode %03o); the viewer's socket needs a directory of mode 700.",
                         directory.c_str(), static_cast<unsigned>(info.st_mode & 0777));
        return std::nullopt;
    }
    return directory;
}

OpenFileAnswer sendOpenFileRequest(const std::string& path, std::uint32_t line, std::chrono::milliseconds timeout,
                                   std::string* problem) {
    std::string ignored;
    std::string& why = problem ? *problem : ignored;
    why.clear();
    const std::optional<std::string> bytes = encodeOpenFileRequest(OpenFileRequest{path, line});
    if (!bytes) {
        why = format("Only an absolute path of at most %zu bytes can be handed to the viewer.", kMaxRequestPath);
        return OpenFileAnswer::Unusable;
    }
    const std::optional<std::string> directory = viewerSocketDirectory(false, why);
    // No directory and no reason means that it does not exist, so no viewer has made its socket
    // there.
    if (!directory)
        return why.empty() ? OpenFileAnswer::NoViewer : OpenFileAnswer::Unusable;
    sockaddr_un address;
    if (!socketAddress(socketPathIn(*directory), address, why))
        return OpenFileAnswer::Unusable;

    // One deadline covers connecting, sending and the answer together; no step starts a new
    // timeout.
    const Clock::time_point deadline = Clock::now() + timeout;
    Descriptor fd;
    for (;;) {
        // Each attempt starts with a new socket, and `reset` closes the one that failed.
        fd.reset(newSocket());
        if (!fd.valid()) {
            why = systemError("Cannot make a socket for %s: %s.", address.sun_path);
            return OpenFileAnswer::Unusable;
        }
        if (connectTo(fd.get(), address) == 0)
            break;
        if (errno == EINPROGRESS) {
            if (!waitFor(fd.get(), POLLOUT, deadline))
                return OpenFileAnswer::NotResponding;
            break;
        }
        if (errno == ENOENT || errno == ECONNREFUSED)
            return OpenFileAnswer::NoViewer;
        if (errno != EAGAIN) {
            why = systemError("Cannot reach the viewer's socket %s: %s.", address.sun_path);
            return OpenFileAnswer::Unusable;
        }
        // The viewer's queue of waiting clients is full: it lives but is busy.
        if (Clock::now() + kBusyRetry > deadline)
            return OpenFileAnswer::NotResponding;
        std::this_thread::sleep_for(kBusyRetry);
    }
    // Checked before the first byte goes out, so a path is never sent to another user's process.
    if (!peerIsThisUser(fd.get())) {
        why = format("The socket %s is served by another user.", address.sun_path);
        return OpenFileAnswer::Unusable;
    }

    std::string_view unsent = *bytes;
    // A send may take only part of the bytes. The view then moves on over `bytes`, which must stay
    // alive and unchanged until the loop ends.
    while (!unsent.empty()) {
        if (!waitFor(fd.get(), POLLOUT, deadline))
            return OpenFileAnswer::NotResponding;
        // Without `MSG_NOSIGNAL`, a viewer that has closed the connection would end this program
        // with SIGPIPE instead of an error result.
        const ssize_t sent = ::send(fd.get(), unsent.data(), unsent.size(), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (sent <= 0)
            return OpenFileAnswer::NotHandled; // the viewer closed the connection: it refused
        unsent.remove_prefix(static_cast<std::size_t>(sent));
    }
    for (;;) {
        if (!waitFor(fd.get(), POLLIN, deadline))
            return OpenFileAnswer::NotResponding;
        unsigned char answer = 0;
        const ssize_t got = ::recv(fd.get(), &answer, 1, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // Only a single byte of value 1 means success. A 0, any other value, a closed connection
        // and a receive error all count as not handled.
        return got == 1 && answer == 1 ? OpenFileAnswer::Handled : OpenFileAnswer::NotHandled;
    }
}

OpenFileServer::~OpenFileServer() { stop(); }

void OpenFileServer::stop() {
    if (fd_ < 0)
        return;
    // The socket file goes while this server still listens: until then every other viewer's probe
    // finds it alive, so none can have put its own socket there, and the file is surely this one's.
    struct stat info {};
    // Device and inode together identify the file that `listen` recorded, so a file put under the
    // same name since then is left alone.
    if (::lstat(socketPath_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_)
        ::unlink(socketPath_.c_str());
    ::close(fd_);
    // Marks the server as stopped, so a second call, such as the destructor's, does nothing.
    fd_ = -1;
}

ListenResult OpenFileServer::listen(std::string& problem) {
    // Calling `listen` again on a listening server must first drop its own socket; otherwise the
    // probe would find it alive and report another viewer.
    stop();
    const std::optional<std::string> directory = viewerSocketDirectory(true, problem);
    if (!directory)
        return ListenResult::Failed;
    const std::string socketPath = socketPathIn(*directory);
    sockaddr_un address;
    if (!socketAddress(socketPath, address, problem))
        return ListenResult::Failed;

    // Probing and binding under one lock: two viewers starting at once would otherwise both find
    // the socket stale, and the second would unlink the first one's fresh socket.
    const std::string lockPath = socketPath + ".lock";
    // The lock lasts until this descriptor closes, on whichever return comes. The file is left in
    // place: if it were removed, a waiter on the old file and a newcomer on a new one could both
    // hold a lock.
    Descriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock.valid()) {
        problem = systemError("Cannot open the lock file %s: %s.", lockPath);
        return ListenResult::Failed;
    }
    int locked;
    while ((locked = ::flock(lock.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        problem = systemError("Cannot lock %s: %s.", lockPath);
        return ListenResult::Failed;
    }

    switch (probe(address, problem)) {
    case Probe::Live:
        return ListenResult::AnotherViewer;
    case Probe::Failed:
        return ListenResult::Failed;
    case Probe::Stale: {
        // Only a socket is ever replaced; any other file there is the user's and stays.
        struct stat info {};
        if (::lstat(socketPath.c_str(), &info) == 0 && !S_ISSOCK(info.st_mode)) {
            problem = format("%s is in the way of the viewer's socket.", socketPath.c_str());
            return ListenResult::Failed;
        }
        // A file that has vanished by itself is fine, as the name is free either way.
        if (::unlink(socketPath.c_str()) != 0 && errno != ENOENT) {
            problem = systemError("Cannot replace the stale socket %s: %s.", socketPath);
            return ListenResult::Failed;
        }
        break;
    }
    case Probe::Missing:
        break;
    }

    Descriptor listener(newSocket());
    // `bind` creates the socket file, but until `::listen` succeeds a probe would be refused and
    // call it stale. The lock, still held here, covers that gap.
    if (!listener.valid() ||
        ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), kListenBacklog) != 0) {
        problem = systemError("Cannot listen on %s: %s.", socketPath);
        return ListenResult::Failed;
    }
    struct stat info {};
    if (::lstat(socketPath.c_str(), &info) != 0) {
        problem = systemError("Cannot listen on %s: %s.", socketPath);
        return ListenResult::Failed;
    }
    // The members are set only after every step has succeeded, so a failed call leaves the server
    // stopped with `fd_` at -1.
    device_ = info.st_dev;
    inode_ = info.st_ino;
    socketPath_ = socketPath;
    fd_ = listener.release();
    return ListenResult::Listening;
}

// Takes ownership of `fd`. The deadline runs from this moment, not from the first byte, so a
// silent client uses up its time too.
OpenFileConnection::OpenFileConnection(int fd, std::chrono::milliseconds readTimeout)
    : fd_(fd), deadline_(Clock::now() + readTimeout) {}

OpenFileConnection::~OpenFileConnection() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Parses first and reads only while the request is incomplete. With an 8-byte path it asks for 22
// bytes, then for 8, then finds the request complete. An incomplete request always lacks at least
// one byte, so the receive is never for zero bytes and a result of 0 means that the client closed.
RequestParse OpenFileConnection::readAvailable() {
    RequestParse parse;
    while ((parse = parseOpenFileRequest(bytes_, &request_)) == RequestParse::Incomplete && !closed_) {
        // Never more than the request still needs, so nothing beyond one request is ever read.
        const std::size_t had = bytes_.size();
        bytes_.resize(requestLength(bytes_));
        const ssize_t got = ::recv(fd_, bytes_.data() + had, bytes_.size() - had, 0);
        // Cuts the buffer back to the bytes that really came; a failed receive (-1) counts as none
        // and restores the old length.
        bytes_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break; // the rest has not arrived yet
        if (got <= 0)
            closed_ = true; // the client gave up halfway
    }
    // A beginning that can no longer grow is as good as malformed.
    return parse == RequestParse::Incomplete && closed_ ? RequestParse::Malformed : parse;
}

// `readAvailable` does not look at the deadline, so a caller that drives the connection itself
// must ask here.
bool OpenFileConnection::expired() const { return Clock::now() >= deadline_; }

void OpenFileConnection::answer(bool handled) {
    const unsigned char byte = handled ? 1 : 0;
    (void)!::send(fd_, &byte, 1, MSG_NOSIGNAL); // a client that has gone needs no answer
}

std::unique_ptr<OpenFileConnection> OpenFileServer::accept(ServeResult& result, std::chrono::milliseconds readTimeout) {
    // Stands for both early returns below: a server that is not listening and an accept that
    // yields no client.
    result = ServeResult::NothingToRead;
    if (fd_ < 0)
        return nullptr;
    // The flags are given again because on Linux an accepted socket does not inherit them from the
    // listening one.
    Descriptor client(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!client.valid())
        return nullptr;
    if (!peerIsThisUser(client.get())) {
        result = ServeResult::PeerRefused;
        return nullptr;
    }
    // With a connection returned, this says only that a client was accepted; the request has not
    // been read yet.
    result = ServeResult::Handled;
    return std::make_unique<OpenFileConnection>(client.release(), readTimeout);
}

ServeResult OpenFileServer::serveOne(const Handler& handler, std::chrono::milliseconds readTimeout) {
    ServeResult result;
    const std::unique_ptr<OpenFileConnection> client = accept(result, readTimeout);
    if (!client)
        return result;
    RequestParse parse;
    // Each wake-up may bring just a part of the request, so it reads again until the parse is
    // decided. On a timeout no answer is sent; the connection closes as `client` goes.
    while ((parse = client->readAvailable()) == RequestParse::Incomplete)
        if (!waitFor(client->fd(), POLLIN, client->deadline()))
            return ServeResult::TimedOut;
    if (parse != RequestParse::Complete) {
        client->answer(false);
        return ServeResult::Malformed;
    }
    // The client is waiting under its own timeout while the handler runs, so a slow handler can
    // make it give up before the answer.
    const bool handled = handler(client->request());
    client->answer(handled);
    return handled ? ServeResult::Handled : ServeResult::NotHandled;
}

} // namespace znl
