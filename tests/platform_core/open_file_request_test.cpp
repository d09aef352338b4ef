// The open-file request: its bytes, the socket directory's checks, and a client and server talking
// over a real socket in a temporary runtime directory.
#include "platform/core/open_file_request.h"
#include "tests/support/config_home.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace znl {
namespace {

using testing::ScopedRuntimeDir;
using testing::TempDir;

/// The header's fields, little-endian: the version, the line's two halves, the path length.
std::string header(std::uint32_t line, std::uint16_t length, std::uint16_t version = kOpenFileRequestVersion) {
    // The name is written without a terminator and takes 14 bytes. Four 16-bit fields follow, so a
    // header is 22 bytes long and the version ends at byte 16, which is where some cases below cut
    // it.
    std::string bytes(kOpenFileRequestName);
    for (std::uint16_t value : {version, static_cast<std::uint16_t>(line & 0xFFFF), static_cast<std::uint16_t>(line >> 16),
                                length}) {
        // Taking the bytes by mask and shift gives the same order on a host of either endianness.
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>(value >> 8));
    }
    return bytes;
}

// Builds the expected bytes without the encoder, so a mistake that encoder and parser share would
// still show. The path follows the header with no terminator; its length must fit 16 bits, or the
// cast would drop the upper part.
std::string request(std::uint32_t line, const std::string& path) {
    return header(line, static_cast<std::uint16_t>(path.size())) + path;
}

TEST(OpenFileRequestBytes, EncodeAndParseAgree) {
    const std::string path = "/home/u/my dir/a;b \"c\".cpp";
    // 513 is 0x0201, whose two bytes differ, so a swapped order shows. 65536 is the first line
    // that needs the upper half, and 4294967295 fills both halves.
    for (const std::uint32_t line : {0u, 513u, 65536u, 300000u, 4294967295u}) {
        const auto bytes = encodeOpenFileRequest(OpenFileRequest{path, line});
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, request(line, path));
        OpenFileRequest parsed;
        ASSERT_EQ(parseOpenFileRequest(*bytes, &parsed), RequestParse::Complete);
        EXPECT_EQ(parsed.path, path);
        EXPECT_EQ(parsed.line, line);
    }
    const auto bytes = encodeOpenFileRequest(OpenFileRequest{path, 513});
    // Every proper beginning may still become the request.
    for (std::size_t length = 0; length < bytes->size(); ++length)
        EXPECT_EQ(parseOpenFileRequest(bytes->substr(0, length), nullptr), RequestParse::Incomplete) << length;
}

TEST(OpenFileRequestBytes, RefusesWhatCanNeverBeARequest) {
    // The slash and kMaxRequestPath - 1 letters make exactly the longest path accepted; one more
    // letter, tried with the encoder below, is too long.
    const std::string longest = "/" + std::string(kMaxRequestPath - 1, 'x');
    // The cases told early are cut short on purpose. The parser must call them Malformed as soon
    // as no further byte could mend them, where Incomplete would keep a server waiting for the
    // rest. In the 16-bit form the line number 5 stands where the version is now read.
    const struct {
        const char* what;
        // Held as a std::string because some cases contain NUL bytes. Their literals are given an
        // explicit length, 6 or 4, since a plain C string would end at the first NUL.
        std::string bytes;
        RequestParse expected;
    } cases[] = {
        {"longest path", request(0, longest), RequestParse::Complete},
        {"another name", "ZanolaOpenFilX" + request(1, "/a").substr(14), RequestParse::Malformed},
        {"another name, told early", "Zan0", RequestParse::Malformed},
        {"another version, told early", header(1, 2, 1).substr(0, 16), RequestParse::Malformed},
        {"the first form: a 16-bit line and no version", std::string(kOpenFileRequestName) + std::string("\x05\x00\x02\x00/a", 6),
         RequestParse::Malformed},
        {"empty path", header(1, 0), RequestParse::Malformed},
        {"path too long", header(1, kMaxRequestPath + 1), RequestParse::Malformed},
        {"path too long, huge", header(1, 0xFFFF) + "/", RequestParse::Malformed},
        {"relative path", request(1, "a.c"), RequestParse::Malformed},
        {"relative path, told early", header(1, 20) + "a", RequestParse::Malformed},
        {"NUL in the path", request(1, std::string("/a\0b", 4)), RequestParse::Malformed},
        {"bytes beyond the end", request(1, "/a") + "x", RequestParse::Malformed},
    };
    // Passing null for the result asks for the verdict alone, which also has to work for the case
    // that is Complete.
    for (const auto& c : cases)
        EXPECT_EQ(parseOpenFileRequest(c.bytes, nullptr), c.expected) << c.what;

    // The encoder refuses what the parser would refuse: an empty path, a relative one, one with a
    // NUL inside and one that is a byte too long.
    for (const std::string& path : {std::string(), std::string("rel/a.c"), std::string("/a\0b", 4), longest + "y"})
        EXPECT_FALSE(encodeOpenFileRequest(OpenFileRequest{path, 1})) << path.size();
}

/// A fresh runtime directory per test, so no test meets a viewer the user runs.
class OpenFileSocket : public ::testing::Test {
protected:
    std::string socketDirectory() const { return dir.file("zanola"); }
    std::string socketPath() const { return socketDirectory() + "/" + kViewerSocketName; }

    /// Waits until a client is queued, then serves it.
    ServeResult serveNext(OpenFileServer& server, const OpenFileServer::Handler& handler,
                          std::chrono::milliseconds readTimeout = kRequestReadTimeout) {
        pollfd entry{server.fd(), POLLIN, 0};
        // serveOne does not wait for a client to arrive, so the wait is done here. The limit of 20
        // seconds turns a client that never comes into a failed check instead of a hang.
        EXPECT_EQ(::poll(&entry, 1, 20000), 1);
        return server.serveOne(handler, readTimeout);
    }

    /// Sends one request from another thread while this one serves it.
    OpenFileAnswer roundTrip(OpenFileServer& server, const std::string& path, std::uint32_t line,
                             const OpenFileServer::Handler& handler, ServeResult* served = nullptr) {
        OpenFileAnswer answer{};
        // The client needs its own thread: it waits for the answer, and the answer is only sent
        // once this thread serves the request.
        std::thread client([&] { answer = sendOpenFileRequest(path, line, std::chrono::seconds(20)); });
        const ServeResult result = serveNext(server, handler);
        // The client thread writes answer, so it may be read only after the join.
        client.join();
        if (served)
            *served = result;
        return answer;
    }

    /// A client that connects by hand and sends `bytes` (a server that refuses early may have
    /// closed before they are sent); -1 when it cannot connect.
    int rawClient(const std::string& bytes) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // snprintf ends the path with a NUL and keeps it within the small fixed size of sun_path.
        // A longer path would be cut and name another file, so the temporary directory's path has
        // to stay short.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath().c_str());
        // Connecting succeeds as soon as the listening socket has queued the client, before the
        // server accepts it. That lets one thread connect, send and only then serve. MSG_NOSIGNAL
        // below makes sending to a closed peer an error instead of a SIGPIPE that would end the
        // test program.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        return fd;
    }

    /// The answer byte the server sent, or -1 when it closed without one.
    static int answerOf(int fd) {
        // Unsigned, so an answer byte widens to 0 to 255 and cannot be mistaken for the -1 that
        // means no answer.
        unsigned char byte = 0;
        // Waits for a byte or for the server to close. An orderly close gives 0 and a reset gives
        // -1; both count as no answer.
        const ssize_t got = ::recv(fd, &byte, 1, 0);
        ::close(fd);
        return got == 1 ? byte : -1;
    }

    // The handler keeps a reference, so the vector has to outlive it. Returning true is what makes
    // the server report Handled.
    static OpenFileServer::Handler accepting(std::vector<OpenFileRequest>& seen) {
        return [&seen](const OpenFileRequest& request) {
            seen.push_back(request);
            return true;
        };
    }

    // Declared before runtime, which is built from its path; members are destroyed in reverse, so
    // the runtime setting ends while the directory still exists.
    TempDir dir;
    ScopedRuntimeDir runtime{dir.path()};
};

TEST_F(OpenFileSocket, DirectoryIsMadePrivateAndRefusedWhenOthersCouldEnter) {
    std::string problem;
    // With false the directory is only looked for and never made. Missing gives no path and leaves
    // problem empty, unlike a directory that exists but is refused.
    EXPECT_FALSE(viewerSocketDirectory(false, problem));
    EXPECT_EQ(problem, "") << "a missing directory only means that no viewer runs";
    ASSERT_EQ(viewerSocketDirectory(true, problem), socketDirectory()) << problem;
    struct stat info {};
    ASSERT_EQ(::lstat(socketDirectory().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::chmod(socketDirectory().c_str(), 0755);
    // The wrong mode is reported and not quietly corrected, even when the caller allows the
    // directory to be made.
    EXPECT_FALSE(viewerSocketDirectory(true, problem));
    EXPECT_NE(problem.find("open to other users"), std::string::npos) << problem;
    OpenFileServer server;
    EXPECT_EQ(server.listen(problem), ListenResult::Failed);
    // The client makes the same check as the server, and its Unusable differs from the NoViewer
    // that a missing directory gives.
    EXPECT_EQ(sendOpenFileRequest("/a.c", 1, std::chrono::seconds(1), &problem), OpenFileAnswer::Unusable);
    EXPECT_NE(problem.find("mode 755"), std::string::npos) << problem;

    // A symbolic link in its place could lead anywhere.
    std::filesystem::remove(socketDirectory());
    std::filesystem::create_directory(dir.file("elsewhere"));
    ::chmod(dir.file("elsewhere").c_str(), 0700);
    // The target is the user's own directory with mode 0700 and would pass by itself, so the
    // refusal must come from looking at the link and not through it.
    std::filesystem::create_directory_symlink(dir.file("elsewhere"), socketDirectory());
    EXPECT_FALSE(viewerSocketDirectory(true, problem));
    EXPECT_NE(problem.find("not a directory of your own"), std::string::npos) << problem;
}

TEST_F(OpenFileSocket, ClientsHandTheirFilesToTheListeningServer) {
    std::string problem;
    EXPECT_EQ(sendOpenFileRequest("/a.c", 1, std::chrono::seconds(1)), OpenFileAnswer::NoViewer);
    OpenFileServer server;
    ASSERT_EQ(server.listen(problem), ListenResult::Listening) << problem;
    // No client is queued, so the call has to return at once instead of blocking in accept.
    EXPECT_EQ(server.serveOne([](const OpenFileRequest&) { return true; }), ServeResult::NothingToRead);

    std::vector<OpenFileRequest> seen;
    ServeResult served{};
    // The line lies above 65535 and so uses both halves of the field; the blank and the semicolon
    // in the path must arrive unchanged.
    EXPECT_EQ(roundTrip(server, "/tmp/My Dir/x;y.c", 300000, accepting(seen), &served), OpenFileAnswer::Handled);
    EXPECT_EQ(served, ServeResult::Handled);
    // A handler that returns false still gets an answer back to the client, so a declined request
    // is told apart from a viewer that is not there.
    EXPECT_EQ(roundTrip(server, "/b.c", 0, [](const OpenFileRequest&) { return false; }, &served),
              OpenFileAnswer::NotHandled);
    EXPECT_EQ(served, ServeResult::NotHandled);
    // The declined request went to another handler, so only the first one was recorded.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/tmp/My Dir/x;y.c");
    EXPECT_EQ(seen[0].line, 300000u);

    // A server is listening at this point, so Unusable can only be due to the path.
    EXPECT_EQ(sendOpenFileRequest("relative.c", 1, std::chrono::seconds(1), &problem), OpenFileAnswer::Unusable);
    EXPECT_NE(problem.find("absolute path"), std::string::npos) << problem;
}

TEST_F(OpenFileSocket, BadRequestsAreRefusedAndTheServerKeepsServing) {
    std::string problem;
    OpenFileServer server;
    ASSERT_EQ(server.listen(problem), ListenResult::Listening) << problem;
    std::vector<OpenFileRequest> seen;

    const struct {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"oversized", header(1, kMaxRequestPath + 1) + "/" + std::string(kMaxRequestPath, 'x')},
        {"another name", "OpenThisFile!!" + request(1, "/a.c").substr(14)},
        {"relative path", request(1, "a.c")},
    };
    for (const auto& c : bad) {
        const int fd = rawClient(c.bytes);
        ASSERT_GE(fd, 0);
        // rawClient has already connected and sent, so the request is waiting when the server is
        // polled on this same thread.
        EXPECT_EQ(serveNext(server, accepting(seen)), ServeResult::Malformed) << c.what;
        // A malformed request is answered with the byte 0, while the silent client below is closed
        // without any answer.
        EXPECT_EQ(answerOf(fd), 0) << c.what;
    }
    // Half a request, then silence: the server gives up after its read time.
    const int silent = rawClient(request(1, "/a.c").substr(0, 10));
    // The short read time replaces the default so that the test does not wait long for ten bytes
    // that never become a request.
    EXPECT_EQ(serveNext(server, accepting(seen), std::chrono::milliseconds(50)), ServeResult::TimedOut);
    EXPECT_EQ(answerOf(silent), -1);
    // Half a request, then gone.
    ::close(rawClient(request(1, "/a.c").substr(0, 20)));
    // The end of the stream means that the rest can never come, so this is Malformed at once and
    // not a timeout.
    EXPECT_EQ(serveNext(server, accepting(seen)), ServeResult::Malformed);
    EXPECT_TRUE(seen.empty());

    // Five bad clients came before this one, and the same server must still take a proper request.
    EXPECT_EQ(roundTrip(server, "/good.c", 7, accepting(seen)), OpenFileAnswer::Handled);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/good.c");
}

TEST_F(OpenFileSocket, ClientsOfAnotherUserAreClosedUnread) {
    const passwd* nobody = testing::nobodyUser();
    // Only root can start a child under another user's identity, and the system must have that
    // user.
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root to run a client as another user";
    std::string problem;
    OpenFileServer server;
    ASSERT_EQ(server.listen(problem), ListenResult::Listening) << problem;
    // Let the other user reach the socket at all, as a careless directory would.
    ::chmod(dir.path().c_str(), 0711);
    ::chmod(socketDirectory().c_str(), 0711);
    ::chmod(socketPath().c_str(), 0777);

    // The request is well formed, so a refusal can only be due to who sent it and not to its
    // bytes.
    const std::string bytes = request(1, "/etc/shadow");
    testing::ChildAs client(*nobody, [&] {
        const int fd = rawClient(bytes);
        // The child reports through its exit status: 3 when it could not connect, 0 when it was
        // closed without an answer, 1 when a byte came back.
        return fd < 0 ? 3 : answerOf(fd) == -1 ? 0 : 1;
    });
    std::vector<OpenFileRequest> seen;
    EXPECT_EQ(serveNext(server, accepting(seen)), ServeResult::PeerRefused);
    EXPECT_EQ(client.exitStatus(), 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(OpenFileSocket, StaleSocketIsReplacedAndALiveOneNeverStolen) {
    std::string problem;
    ASSERT_TRUE(viewerSocketDirectory(true, problem)) << problem;
    {
        // A viewer that died: its socket file stays, no one listens.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath().c_str());
        // Binding creates the socket file and closing the descriptor does not remove it, which
        // leaves a file that refuses connections.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    // A refused connection means the same to the client as no socket file at all.
    EXPECT_EQ(sendOpenFileRequest("/a.c", 1, std::chrono::seconds(1)), OpenFileAnswer::NoViewer);

    // Held by pointer so that the server can be destroyed in the middle of the test and its socket
    // file looked for afterwards.
    auto first = std::make_unique<OpenFileServer>();
    ASSERT_EQ(first->listen(problem), ListenResult::Listening) << problem;
    {
        OpenFileServer second;
        EXPECT_EQ(second.listen(problem), ListenResult::AnotherViewer);
        // The probe reached the first server; it serves that empty knock and carries on.
        EXPECT_EQ(serveNext(*first, [](const OpenFileRequest&) { return true; }), ServeResult::Malformed);
    }
    std::vector<OpenFileRequest> seen;
    // The second server has been destroyed by now; had it removed the socket file on its way out,
    // this client would find no viewer.
    EXPECT_EQ(roundTrip(*first, "/a.c", 3, accepting(seen)), OpenFileAnswer::Handled);
    first.reset();
    EXPECT_FALSE(std::filesystem::exists(socketPath())) << "a server takes its socket file with it";
    EXPECT_EQ(sendOpenFileRequest("/a.c", 1, std::chrono::seconds(1)), OpenFileAnswer::NoViewer);

    // Anything but a socket in its place is the user's file and stays.
    dir.write(std::string("zanola/") + kViewerSocketName, "notes");
    OpenFileServer third;
    EXPECT_EQ(third.listen(problem), ListenResult::Failed);
    EXPECT_NE(problem.find("in the way"), std::string::npos) << problem;
    EXPECT_EQ(TempDir::read(socketPath()), "notes");
}

TEST_F(OpenFileSocket, OfViewersStartingAtOnceExactlyOneListens) {
    constexpr int kViewers = 4;
    for (int round = 0; round < 10; ++round) {
        // The servers live until the end of the round. The winner is therefore still listening
        // while the others probe, and its socket file is gone before the next round starts.
        std::vector<OpenFileServer> servers(kViewers);
        std::vector<ListenResult> results(kViewers);
        std::atomic<int> ready{0};
        std::vector<std::thread> starts;
        for (int i = 0; i < kViewers; ++i)
            starts.emplace_back([&, i] {
                // Each thread spins until all four have counted themselves in, so their calls to
                // listen overlap as closely as possible.
                ++ready;
                while (ready < kViewers) {
                }
                std::string problem;
                // Each thread writes only its own element and has its own problem text, so no lock
                // is needed; the results are read after the joins.
                results[i] = servers[i].listen(problem);
            });
        for (auto& start : starts)
            start.join();
        EXPECT_EQ(std::count(results.begin(), results.end(), ListenResult::Listening), 1) << "round " << round;
        // The losers must see AnotherViewer and not Failed, even when they meet the winner halfway
        // through its start.
        EXPECT_EQ(std::count(results.begin(), results.end(), ListenResult::AnotherViewer), kViewers - 1);
    }
}

} // namespace
} // namespace znl
