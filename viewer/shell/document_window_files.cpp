// Document windows: opening, closing, saving and reopening files.
#include "platform/core/file_types.h"
#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"
#include "platform/gui/file_dialogs.h"
#include "settings/profile.h"
#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/main_frame.h"

#include <algorithm>
#include <cctype>

namespace znl {

namespace {

// Opens, adds, closes, saves and reloads the files of one document window. An empty path makes the
// user choose one in a dialog, and a false result means a failure or a cancelled question, which
// callers pass on to stop what they were doing. Opening or saving a C or C++ file asks the frame
// for a preprocessing pass. Closing and reopening first settle unsaved changes, through the same
// save methods.
constexpr const char* kDefaultFilter = "*.txt";
constexpr const char* kUntitledName = "untitled.txt";

/// Comments are highlighted in C and C++ files, told by their extension as written.
bool isSourceExtension(std::string_view path) {
    // The comparison respects case, so "main.CPP" opens without highlighting although isCOrCppFile
    // accepts it for the pass.
    const std::string_view extension = extensionPart(path);
    return extension == ".cpp" || extension == ".hpp" || extension == ".c" || extension == ".h";
}

/// The files the pass is for, told by their extension: C and C++ sources and headers.
bool isCOrCppFile(std::string_view path) {
    std::string extension(extensionPart(path));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::string_view kExtensions[] = {".c", ".h", ".cc", ".cpp", ".cxx", ".c++", ".hpp",
                                                       ".hh", ".hxx", ".h++", ".inl", ".ipp", ".tcc"};
    return std::find(std::begin(kExtensions), std::end(kExtensions), extension) != std::end(kExtensions);
}

std::string rememberedPattern() {
    std::string pattern = profile().fileFilter();
    return pattern.empty() ? kDefaultFilter : pattern;
}

/// The pattern of the file name's own extension ("main.cpp" gives "*.cpp"); none for a name
/// without one or one that starts with its only '.'.
std::optional<std::string> patternOf(std::string_view path) {
    const std::string_view name = fileNamePart(path);
    // Searching in the file name alone keeps a dot in a directory name from counting. The last dot
    // decides: "a.tar.gz" gives "*.gz".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    return "*" + std::string(name.substr(dot));
}

} // namespace

// An entry can be current without having its text loaded; such an entry is answered with null, so
// callers may use file() without another check.
WindowDocumentView* DocumentWindow::loadedFile() const {
    WindowDocumentView* file = currentFile();
    return file && file->document().file() ? file : nullptr;
}

std::uint32_t DocumentWindow::shownLine(RealLine line) const {
    const WindowDocumentView* file = currentFile();
    return file ? file->shownLineOfReal(line) : line.number;
}

bool DocumentWindow::openFile(const std::string& given, RealLine line, bool fromMenu) {
    std::string path = given;
    // Recorded before path is overwritten below, because the end of the method still needs to know
    // whether the dialog was used.
    const bool dialog = path.empty();
    if (dialog) {
        // The directory last used in this window's dialog takes precedence over the profile's
        // working directory.
        std::string start = !lastOpenDirectory_.empty() ? lastOpenDirectory_ : profile().workingDirectory();
        if (!start.empty())
            appendSeparator(start);
        path = start;
        if (!askOpenFile(this, path, kMaxPath, sourceFilterList(rememberedPattern().c_str()), true))
            return false;
    }
    // Entries count from 1, so 0 means the file is not open here yet. A file already open is
    // brought forward with a beep instead of being loaded twice.
    if (const std::uint32_t index = files_.find(path)) {
        ui().beep();
        if (index != files_.currentIndex())
            files_.select(index);
    } else {
        Owned<WindowDocumentView> opened = WindowDocumentView::openDocumentFile(path, fromMenu);
        if (!opened)
            return false;
        // The window's list takes ownership of the view; from here on only the plain pointer is
        // used, and it is null if the list could not take it.
        WindowDocumentView* view = files_.add(std::move(opened));
        if (!view) {
            showOutOfMemory(this);
            return false;
        }
        frame_.markMenusStale();
        view->setHighlightComments(isSourceExtension(path));
        if (isCOrCppFile(path))
            frame_.preprocessSoon(*view, false);
    }
    // A default RealLine means no particular line. The conversion uses the current file, so it
    // must follow the selection or opening above.
    if (line != RealLine{})
        currentFile()->goToLine(shownLine(line), DocumentView::kCentre);
    if (dialog) {
        // The filter and directory are remembered only after a successful open through the dialog,
        // so paths given by other callers do not change them.
        if (auto pattern = patternOf(path))
            // Only where the next Open dialog starts: the file is open either way.
            (void)profile().setFileFilter(*pattern);
        lastOpenDirectory_ = std::string(directoryPart(path));
    }
    return true;
}

bool DocumentWindow::addFileFrom(WindowDocumentView& source) {
    for (std::uint32_t i = 1; i <= files_.count(); ++i)
        if (&files_.entry(i)->document() == &source.document()) {
            files_.select(i);
            return true;
        }
    Owned<WindowDocumentView> copy = WindowDocumentView::copyOf(source);
    if (!copy)
        return false; // already reported
    if (!files_.add(std::move(copy))) {
        showOutOfMemory(this);
        return false;
    }
    frame_.markMenusStale();
    return true;
}

bool DocumentWindow::closeCurrentFile() {
    WindowDocumentView* file = loadedFile();
    if (!file)
        return true;
    TEXT_FILE& text = *file->document().file();
    if (!file->closable()) {
        showNote(format(kBusyCloseNote, text.fullPathName().c_str()), this);
        return false;
    }
    // The question is skipped while another view uses the document, since the changes live on
    // there. With users() at 2 the file closes silently; at 1 the user is asked.
    if (text.modified() && file->document().users() < 2) {
        switch (askYesNoCancel(format(kSaveModifiedQuestion, text.fullPathName().c_str()), this)) {
        case BoxAnswer::Yes:
            // Answering Yes and then cancelling the save, or having it fail, keeps the file open
            // so that the changes are not lost.
            if (!saveFile())
                return false;
            break;
        case BoxAnswer::No: break;
        default: return false;
        }
    }
    files_.closeCurrent();
    return true;
}

bool DocumentWindow::closeAllFiles() {
    // The count is taken once up front, because closing shrinks the list. A refusal ends the loop,
    // and files already closed by then stay closed.
    const std::uint32_t count = files_.count();
    files_.select(count);
    for (std::uint32_t i = 0; i < count; ++i)
        if (!closeCurrentFile())
            return false;
    return true;
}

bool DocumentWindow::reopenFile() {
    WindowDocumentView* file = loadedFile();
    if (!file)
        return true;
    TEXT_FILE& text = *file->document().file();
    if (text.modified()) {
        switch (askYesNoCancel(format(kReopenModifiedQuestion, text.fullPathName().c_str()), this)) {
        case BoxAnswer::Yes: {
            // The path is copied first, because Save As may give the document another one.
            const std::string path = text.path();
            if (!saveFileAs(""))
                return false;
            return openFile(path, {}, false);
        }
        // No gives up the changes: the reload below reads the file again.
        case BoxAnswer::No: break;
        default: return false;
        }
    }
    const bool reloaded = file->reload();
    refreshTitle(); // the changes went: so does the "*"
    frame_.markMenusStale();
    return reloaded;
}

bool DocumentWindow::saveFile() {
    WindowDocumentView* file = loadedFile();
    // Nothing to save counts as success, so that a caller such as closeCurrentFile can go on.
    if (!file)
        return true;
    if (file->document().file()->path().empty())
        return saveFileAs("");
    bool savedAs = false; // Save As runs the pass itself
    // The callback holds savedAs by reference, so save must call it before returning and must not
    // keep it.
    if (!file->save([this, &savedAs] {
            savedAs = true;
            return saveFileAs("");
        }))
        return false;
    if (!savedAs)
        preprocessSavedSource(*file);
    return true;
}

bool DocumentWindow::saveFileAs(const std::string& given) {
    WindowDocumentView* file = loadedFile();
    if (!file)
        return true;
    std::string path = given;
    if (path.empty()) {
        const std::string& current = file->document().file()->path();
        path = current.empty() ? kUntitledName : current;
        if (!askSaveFile(this, path, kMaxPath, sourceFilterList(rememberedPattern().c_str())))
            return false;
    }
    if (!file->saveAs(path))
        return false;
    preprocessSavedSource(*file);
    return true;
}

void DocumentWindow::preprocessSavedSource(WindowDocumentView& file) {
    // The path is read after saving, so the new name decides: "notes.txt" saved as "notes.cpp"
    // gets a pass.
    if (isCOrCppFile(file.document().file()->path()))
        frame_.preprocessSoon(file, true);
}

bool DocumentWindow::saveCopy(const std::string& given) {
    WindowDocumentView* file = loadedFile();
    if (!file)
        return true;
    std::string path = given;
    if (path.empty()) {
        // The dialog proposes the untitled name instead of the document's own path, unlike
        // saveFileAs.
        path = kUntitledName;
        if (!askSaveFile(this, path, kMaxPath, sourceFilterList(rememberedPattern().c_str())))
            return false;
    }
    return file->saveCopy(path);
}

} // namespace znl
