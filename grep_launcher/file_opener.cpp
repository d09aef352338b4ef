// The editor named in the profile runs with the path as one more argument; the viewer gets an
// open-file request, and is started first when none runs.
#include "grep_launcher/file_opener.h"

#include "platform/core/ansi.h"
#include "platform/core/command_words.h"
#include "platform/core/message_boxes.h"
#include "platform/core/open_file_request.h"
#include "platform/core/private_profile.h"
#include "platform/core/wait_cursor.h"

#include <thread>

namespace znl::launcher {

namespace {

/// How often the launcher looks whether a viewer it started listens yet.
constexpr std::chrono::milliseconds kStartPoll{50};

void box(const std::string& caption, const std::string& text) {
    ui().messageBox(MessageBoxRequest{caption, text, BoxIcon::Exclamation, BoxButtons::Ok});
}

} // namespace

bool namesTheViewer(std::string_view editor) {
    return equalsIgnoringAsciiCase(editor, "zanola") || equalsIgnoringAsciiCase(editor, "zanola.exe");
}

FileOpener::FileOpener(std::string viewerProgram, std::function<void()> raiseDialog, OpenerTimes times)
    : viewerProgram_(std::move(viewerProgram)), raiseDialog_(std::move(raiseDialog)), times_(times) {}

void FileOpener::open(const std::string& path, std::uint32_t line) {
    const std::string editor = getProfileString(kProfileSection, kEditorKey, kViewerEditor);
    if (editor.empty())
        return;
    if (namesTheViewer(editor))
        openInViewer(path, line);
    else
        openInEditor(editor, path);
}

void FileOpener::openInEditor(const std::string& command, const std::string& path) {
    if (command.size() > kMaxEditorCommand) {
        showError(format("The editor command of %s is longer than %zu bytes.", kEditorKey, kMaxEditorCommand));
        return;
    }
    auto words = splitCommandWords(command);
    if (!words) {
        showError(format("The editor command \"%s\" of %s has an unclosed quote or ends with a backslash.",
                         command.c_str(), kEditorKey));
        return;
    }
    if (words->empty())
        return;
    // The path is one word of its own: no blank, quote or ';' in a file name changes what runs.
    words->push_back(path);
    const WaitCursor wait;
    std::string problem;
    if (programs_.start(*words, false, problem) < 0)
        box(command, kFailedToExecute);
}

void FileOpener::openInViewer(const std::string& path, std::uint32_t line) {
    std::string problem;
    OpenFileAnswer answer = sendOpenFileRequest(path, line, times_.answer, &problem);
    if (answer == OpenFileAnswer::NoViewer) {
        const WaitCursor wait;
        const pid_t viewer = programs_.start({viewerProgram_}, true, problem);
        // A viewer needs a moment before it listens: look again until it does, or until it ended
        // without ever listening.
        const auto deadline = std::chrono::steady_clock::now() + times_.viewerStart;
        while (viewer > 0 && answer == OpenFileAnswer::NoViewer) {
            std::this_thread::sleep_for(kStartPoll);
            const bool ended = programs_.hasEnded(viewer);
            answer = sendOpenFileRequest(path, line, times_.answer, &problem);
            if (ended || std::chrono::steady_clock::now() >= deadline)
                break;
        }
    }
    switch (answer) {
    case OpenFileAnswer::Handled:
        return;
    case OpenFileAnswer::NoViewer:
        box(kViewerCaption, kFailedToStartup);
        return;
    case OpenFileAnswer::Unusable:
        box(kViewerCaption, problem);
        return;
    case OpenFileAnswer::NotHandled:
    case OpenFileAnswer::NotResponding:
        if (raiseDialog_)
            raiseDialog_();
        box(kViewerCaption, kNotResponding);
        return;
    }
}

} // namespace znl::launcher
