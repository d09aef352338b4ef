// A document window "Zanola:MAIN": one MDI child of the frame holding an ordered list of files.
#pragma once

#include "viewer/bars/file_list_bar.h"
#include "viewer/document_layer/window_file_list.h"

#include <QMdiSubWindow>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QVBoxLayout;

namespace znl {

class CommandRegistry;
class DocumentDisplay;
class DocumentWindow;
class MainFrame;
class ViewWindow;
class WindowDocumentView;
struct AboutFacts;
struct MenuFacts;
struct SYMBOL;
struct SymbolPlaceRequest;

inline constexpr const char* kDocumentWindowName = "Zanola:MAIN";

inline constexpr const char* kBusyCloseNote =
    "The file (%s) is being preprocessed.\nPlease cancel preprocessing before closing the file.";
inline constexpr const char* kSaveModifiedQuestion = "The file (%s) is modified.\nSave it now?";
inline constexpr const char* kReopenModifiedQuestion = "The current file (%s) is modified.\nSave it as some other file?";
inline constexpr const char* kCloseAllFilesQuestion = "Close all files of this window?";

/// Where the symbol browser asks a window to go once the browser has closed: to a definition of
/// the current file, which does nothing when its document has no such symbol list any more.
struct PendingTarget {
    std::function<void(DocumentWindow&)> definition;
};

class DocumentWindow : public QMdiSubWindow, private FileListBarOwner, private FileListOwner {
    Q_OBJECT

public:
    /// Window `number` (from 1, never reused) of `frame`, empty, its file list bar shown as
    /// `ShowFileListBar` says.
    DocumentWindow(MainFrame& frame, int number);
    ~DocumentWindow() override;

    int number() const { return number_; }
    /// Opens `path` into this window (with "": the Open dialog) and goes to its line `line`, if
    /// one is given. A file already here becomes current with a beep. True when it is open here.
    bool openFile(const std::string& path, RealLine line, bool fromMenu);
    /// Opens dropped files, the last first, so that the first one ends up current.
    void dropFiles(const std::vector<std::string>& paths);
    /// The drop end of Duplicate: shows `source`'s document here, as a new entry unless one of its
    /// entries is here already.
    bool addFileFrom(WindowDocumentView& source);
    /// Registers the commands a document window carries out itself; each runs on the window
    /// that is active when it comes.
    static void installCommands(CommandRegistry& registry);

    /// The window's close query: "Close all files of this window?" (not while the frame quits),
    /// then every file closed with its own questions. True when the window may close.
    bool mayClose();

    // The file commands; each true when it did its work or had nothing to do.
    bool closeCurrentFile();
    bool closeAllFiles();
    bool reopenFile();
    [[nodiscard]] bool saveFile();
    /// "" runs the Save dialog.
    [[nodiscard]] bool saveFileAs(const std::string& path);
    [[nodiscard]] bool saveCopy(const std::string& path);

    /// Opens the file where `symbol` (of the current file's symbol list) is defined and goes to its
    /// line; an included file opened so is preprocessed in the context it was included in.
    void diveInto(const SYMBOL& symbol);
    /// Goes to the place the symbol browser picked, if the current file's symbol list still holds
    /// its symbol (false when not); a file it names opens as `diveInto` opens one.
    bool goToSymbolPlace(const SymbolPlaceRequest& request);
    /// The text line of shown line `line` (its real line while excluded lines are left out).
    RealLine textLine(std::uint32_t line) const;

    /// Stores `target` and handles it once the current events are done (the browser has closed).
    void postPendingTarget(PendingTarget target);

    int fileCount() const { return files_.count(); }
    const WindowFileList& files() const { return files_; }
    /// The current file, or null.
    WindowDocumentView* currentFile() const { return files_.current(); }
    /// The current file when its document has a text, or null.
    WindowDocumentView* loadedFile() const;
    /// The view window, or null before the first file.
    ViewWindow* viewWindow() const;
    bool holdsFile(const std::string& path) const { return files_.find(path) != 0; }
    /// Asks every file's document to compact its line store; false when one could not.
    bool compactFiles() { return files_.compactAll(); }
    /// Flips a view option (201, 204-208) of this window, its view or its current document.
    void toggleViewOption(int number);
    /// Sets the current document's tab size (the default too).
    void setTabSize(int size);
    /// The document's word at the caret, "" without one.
    std::string wordAtCaret() const;
    /// What the about box reports of this window.
    void describe(AboutFacts& facts) const;
    /// The menu facts of this window, its current file and its document.
    void describe(MenuFacts& facts) const;
    /// The current document's tab size, 4 without a text.
    int tabSize() const;
    /// Whether Duplicate is tracking the mouse.
    bool duplicating() const { return duplicateSource_ != nullptr; }

    void refreshTitle() override;
    bool fileListBarShown() const { return fileListBarShown_; }
    void setFileListBar(bool shown);
    void toggleFileListBar();
    FileListBar* fileListBar() const { return fileListBar_; }
    /// The directory of the last file opened through the Open dialog here, with its '/'.
    const std::string& lastOpenDirectory() const { return lastOpenDirectory_; }
    void forgetLastOpenDirectory() { lastOpenDirectory_.clear(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // FileListOwner
    void refreshFileListBar() override;
    void markMenusStale() override;
    void currentFileChanged() override;
    std::unique_ptr<DocumentDisplay> createViewWindow() override;

    // FileListBarOwner
    int barFileCount() const override;
    std::string barFileName(int index) const override;
    int barCurrentFile() const override;
    bool barFileBusy(int index) const override;
    bool barFileRunning(int index) const override;
    void barSelectFile(int index) override;
    void barStartDuplicate(int index) override;
    void barOpenFile() override;
    void barHide() override;

    /// Text line `line` as the views count it (its visible index while excluded lines are left out).
    std::uint32_t shownLine(RealLine line) const;
    void startDuplicate();
    /// Ends Duplicate, dropping the file on the document window at `dropAt` when given.
    void endDuplicate(std::optional<QPoint> dropAt);
    /// The document window under the global point, or null.
    static DocumentWindow* windowAt(QPoint global);
    void handlePendingTarget();
    bool selectAll();
    bool joinLines();
    /// The file chooser over this window's files; the chosen one becomes current.
    void chooseFromFiles();
    /// A saved C or C++ file is preprocessed again (when the frame preprocesses on open).
    void preprocessSavedSource(WindowDocumentView& file);

    MainFrame& frame_;
    int number_;
    bool fileListBarShown_;
    WindowFileList files_{*this};
    QVBoxLayout* layout_ = nullptr;
    FileListBar* fileListBar_ = nullptr;
    WindowDocumentView* duplicateSource_ = nullptr;
    std::optional<PendingTarget> pending_;
    std::string lastOpenDirectory_;
};

} // namespace znl
