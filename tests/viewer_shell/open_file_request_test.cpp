// Open-file requests reaching a running viewer: served on its event loop, bad ones refused, and a
// second `zanola FILE` handing its file over.
#include "platform/core/open_file_request.h"
#include "platform/core/paths.h"
#include "tests/viewer_shell/frame_fixture.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/open_file_listener.h"

#include <QProcess>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace znl {
namespace {

using testing::FrameTest;
using testing::ScopedRuntimeDir;

// Runs a listening viewer frame and its clients against each other. The frame serves its socket on
// the test thread's event loop, so a client that blocks for an answer runs on another thread, or
// in a second process, while the test thread keeps processing events. Each test begins with
// startListening(); send() gives the answer to a well-formed request and sendRaw() the one to
// arbitrary bytes. An answer can come before the file is open or a failure is told, and settle()
// waits for that rest.
class OpenFileRequestTest : public FrameTest {
protected:
    /// A later run whose frame listens.
    MainFrame& startListening() {
        EXPECT_TRUE(profile().writeVersion());
        MainFrame& frame = startFrame();
        auto server = std::make_unique<OpenFileServer>();
        std::string problem;
        EXPECT_EQ(server->listen(problem), ListenResult::Listening) << problem;
        // The frame takes ownership of a server that already listens, so a client can connect as
        // soon as this function returns.
        frame.listenForRequests(std::move(server));
        return frame;
    }

    /// Sends a request from another thread while the viewer's event loop runs.
    static OpenFileAnswer send(const std::string& path, std::uint32_t line) {
        OpenFileAnswer answer = OpenFileAnswer::NoViewer;
        bool done = false;
        // sendOpenFileRequest() blocks for up to 20 seconds, and the answer has to come from this
        // thread's event loop. Called here directly, it would wait for a viewer that it keeps from
        // running.
        std::thread client([&] {
            answer = sendOpenFileRequest(path, line, std::chrono::seconds(20));
            done = true;
        });
        while (!done)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        client.join();
        return answer;
    }

    /// Connects by hand, sends `bytes` and waits for the viewer to answer or close.
    static int sendRaw(const std::string& bytes) {
        std::string problem;
        const auto directory = viewerSocketDirectory(false, problem);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s/%s", directory->c_str(), kViewerSocketName);
        // A listening stream socket completes connections from its backlog, so connect() returns
        // although the event loop is not running at this point.
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // -2 means that nothing has come yet. The reader stores the answer byte, 0 to 255, or -1
        // when the connection ends or fails without one, so both results end the loop below.
        int answer = -2;
        std::thread reader([&] {
            unsigned char byte = 0;
            answer = ::recv(fd, &byte, 1, 0) == 1 ? byte : -1;
        });
        while (answer == -2)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        reader.join();
        ::close(fd);
        return answer;
    }

    /// Lets the viewer open what it queued and tell what failed.
    void settle() {
        // Works on the fixture's `frame`, so startListening() has to come first.
        while (!frame->listener()->settled())
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Needs an active window with a current file: the tests assert that currentFile() is not null
    // before they first call this.
    std::uint32_t currentLine() { return frame->activeWindow()->currentFile()->currentLine(); }

    // Has to stay above `runtimeDir`, whose initializer reads its path. Members are destroyed in
    // reverse order, so the scope ends before the directory it names.
    testing::TempDir runtime;
    ScopedRuntimeDir runtimeDir{runtime.path()};
    testing::TempDir files;
};

TEST_F(OpenFileRequestTest, ARequestOpensTheFileAtItsLine) {
    MainFrame& frame = startListening();
    const std::string path = files.write("request.c", "1\n2\n3\n4\n5\n");
    EXPECT_EQ(send(path, 4), OpenFileAnswer::Handled);
    EXPECT_EQ(frame.listener()->lastResult(), ServeResult::Handled);
    settle();
    ASSERT_NE(frame.activeWindow()->currentFile(), nullptr);
    EXPECT_EQ(currentLine(), 4);
    EXPECT_EQ(send(path, 2), OpenFileAnswer::Handled) << "the open file goes to the line";
    settle();
    EXPECT_EQ(frame.activeWindow()->fileCount(), 1);
    EXPECT_EQ(currentLine(), 2);
    EXPECT_EQ(profile().recentCount(), 0) << "requests do not take part in the recent files";

    // The client is told of the failure by the answer itself; the box with the reason is a
    // separate step that settle() waits for.
    EXPECT_EQ(send(files.file("missing.c"), 1), OpenFileAnswer::NotHandled);
    settle();
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: A requested file could not be opened:\n" +
                                                        files.file("missing.c") + ": No such file or directory."})
        << "the viewer says why";
}

// Requests only queue: thousands that fail are answered at once and told in a box or two, never
// a box each inside one another, and the file asked for after them opens.
TEST_F(OpenFileRequestTest, ABurstOfFailingRequestsIsToldOnceAndTheNextFileOpens) {
    MainFrame& frame = startListening();
    const std::string good = files.write("good.c", "1\n2\n3\n");
    std::vector<OpenFileAnswer> answers;
    bool done = false;
    // One client sends the requests in turn and waits for each answer, so the answers stand in
    // request order and the good file is asked for after the 5000 missing ones.
    std::thread client([&] {
        for (int i = 0; i < 5000; ++i)
            answers.push_back(sendOpenFileRequest(files.file("missing" + std::to_string(i) + ".c"), 1, std::chrono::seconds(20)));
        answers.push_back(sendOpenFileRequest(good, 2, std::chrono::seconds(20)));
        done = true;
    });
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    client.join();
    settle();
    ASSERT_EQ(answers.size(), 5001u);
    // With 5001 answers, 5000 of them NotHandled and the last one Handled, each missing file must
    // have been refused.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), OpenFileAnswer::NotHandled), 5000);
    EXPECT_EQ(answers.back(), OpenFileAnswer::Handled);
    ASSERT_NE(frame.activeWindow(), nullptr);
    ASSERT_NE(frame.activeWindow()->currentFile(), nullptr);
    EXPECT_EQ(frame.activeWindow()->currentFile()->document().file()->path(), good);
    EXPECT_EQ(currentLine(), 2);
    const std::vector<std::string> told = ui.shownTexts();
    ASSERT_FALSE(told.empty());
    EXPECT_LT(told.size(), 100u) << "a box for a burst, not one for each request";
    // The text searched for starts after the number of files, which depends on how many failures
    // were gathered for the first box. The first missing file has to head its list.
    EXPECT_NE(told.front().find(" requested files could not be opened:\n" + files.file("missing0.c")), std::string::npos)
        << told.front();
}

// A client that sends half a request and waits holds up nobody: the viewer reads it as it comes.
TEST_F(OpenFileRequestTest, AHalfSentRequestDoesNotHoldUpTheNext) {
    MainFrame& frame = startListening();
    std::string problem;
    const auto directory = viewerSocketDirectory(false, problem);
    const int stalled = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s/%s", directory->c_str(), kViewerSocketName);
    ASSERT_EQ(::connect(stalled, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Six bytes are too few for a request, which also carries fields and a path after the name.
    // The socket stays open until the end of the test, so the viewer has this connection pending
    // while it serves the next.
    ASSERT_EQ(::send(stalled, kOpenFileRequestName, 6, MSG_NOSIGNAL), 6);
    const std::string path = files.write("next.c", "x\n");
    EXPECT_EQ(send(path, 1), OpenFileAnswer::Handled);
    settle();
    ASSERT_NE(frame.activeWindow()->currentFile(), nullptr);
    EXPECT_EQ(frame.activeWindow()->currentFile()->document().file()->path(), path);
    ::close(stalled);
}

TEST_F(OpenFileRequestTest, BadRequestsAreRefusedAndTheViewerKeepsServing) {
    MainFrame& frame = startListening();
    // The length goes low byte first: 0x01 + 0x10 * 256 = 4097. Adding single characters to a
    // std::string keeps the zero byte, which would end a C string.
    std::string oversized = std::string(kOpenFileRequestName) + '\1' + '\0' + '\x01' + '\x10'; // 4097 bytes
    oversized += "/" + std::string(kMaxRequestPath, 'x');
    // 0 is a byte that the viewer sent. Had it closed the connection without an answer, sendRaw()
    // would return -1.
    EXPECT_EQ(sendRaw(oversized), 0);
    EXPECT_EQ(frame.listener()->lastResult(), ServeResult::Malformed);
    EXPECT_EQ(sendRaw("GiveMeYourFile\1\0\4\0/a.c"), 0);
    EXPECT_EQ(frame.listener()->lastResult(), ServeResult::Malformed);
    EXPECT_EQ(send(files.write("after.c", "x\n"), 1), OpenFileAnswer::Handled);
}

TEST_F(OpenFileRequestTest, ASecondViewerHandsItsFileToTheRunningOne) {
    MainFrame& frame = startListening();
    const std::string path = files.write("handed over.c", "a\nb\nc\n");
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(QString::fromStdString(files.path()));
    // The name is relative to the second process's working directory, while the running viewer
    // must end up with the full path. The space checks that the name stays in one piece, and `:3`
    // gives the line.
    second.start(ZANOLA_PROGRAM, {"handed over.c:3"});
    ASSERT_TRUE(second.waitForStarted());
    // A second viewer that failed to hand over would keep running: it is stopped after a while.
    QTimer::singleShot(60000, &second, [&second] { second.kill(); });
    // QProcess::waitForFinished() would block this thread, and with it the event loop that has to
    // serve the second process and fire the timer.
    while (second.state() != QProcess::NotRunning)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // A process stopped by kill() reports CrashExit, so this tells a finished handover from one
    // that the timer cut off.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_NE(frame.activeWindow()->currentFile(), nullptr);
    EXPECT_EQ(frame.activeWindow()->currentFile()->document().file()->path(), path);
    EXPECT_EQ(currentLine(), 3);
}

// The terminal of a second `zanola missing.c` says what the running viewer found, not that it
// does not answer.
TEST_F(OpenFileRequestTest, ASecondViewerSaysWhyTheRunningOneCouldNotOpenItsFile) {
    startListening();
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(QString::fromStdString(files.path()));
    second.start(ZANOLA_PROGRAM, {"missing.c"});
    ASSERT_TRUE(second.waitForStarted());
    // `second` is also the timer's context object: if the test ends earlier, the pending call is
    // dropped with it and the captured reference is not used.
    QTimer::singleShot(60000, &second, [&second] { second.kill(); });
    while (second.state() != QProcess::NotRunning)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(second.readAllStandardError().toStdString(),
              "zanola: the running viewer could not open " + files.file("missing.c") + ": No such file or directory\n");
    // The running viewer tells the failure too, so its boxes are awaited before they are taken.
    settle();
    ui.takeBoxes();
}

} // namespace
} // namespace znl
