// A document window "Zanola:MAIN": one MDI child of the frame holding an ordered list of files.
#pragma once

#include "viewer/bars/file_list_bar.h"

#include <QMdiSubWindow>

#include <cstdint>
#include <string>
#include <vector>

namespace znl {

class MainFrame;
class ViewWindow;
class WindowDocumentView;
struct AboutFacts;
struct MenuFacts;

inline constexpr const char* kDocumentWindowName = "Zanola:MAIN";

class DocumentWindow : public QMdiSubWindow, private FileListBarOwner {
    Q_OBJECT

public:
    /// Window `number` (from 1, never reused) of `frame`, empty, its file list bar shown as
    /// `ShowFileListBar` says.
    DocumentWindow(MainFrame& frame, int number);
    ~DocumentWindow() override;

    int number() const { return number_; }
    /// Opens `path` into this window (with "": the Open dialog) and goes to text line `line`
    /// when it is not 0. True when the file is open here.
    bool openFile(const std::string& path, std::uint16_t line, bool fromMenu);
    /// Opens dropped files, the last first, so that the first one ends up current.
    void dropFiles(const std::vector<std::string>& paths);
    /// Runs a window command (see commands.h); false when this window does not handle it.
    bool runCommand(int number);
    /// Closes every file, asking about each modified one; false at the first refusal.
    bool closeAllFiles();
    int fileCount() const;
    /// The current file, or null.
    WindowDocumentView* currentFile() const;
    /// The view window, or null before the first file.
    ViewWindow* viewWindow() const;
    /// Whether some file of this window holds `path` (paths compare exactly).
    bool holdsFile(const std::string& path) const;
    /// Asks every file's document to compact its line store; false when one could not.
    bool compactFiles();
    /// Flips a view option (201, 204-208) of this window, its view or its current document.
    void toggleViewOption(int number);
    /// The document's word at the caret, "" without one.
    std::string wordAtCaret() const;
    /// What the about box reports of this window.
    void describe(AboutFacts& facts) const;
    /// The menu facts of this window, its current file and its document.
    void describe(MenuFacts& facts) const;
    /// The current document's tab size, 4 without a text.
    int tabSize() const;

    void refreshTitle();
    bool fileListBarShown() const { return fileListBarShown_; }
    void setFileListBar(bool shown);
    void toggleFileListBar();
    FileListBar* fileListBar() const { return fileListBar_; }
    /// The directory of the last file opened through the Open dialog here, with its '/'.
    const std::string& lastOpenDirectory() const { return lastOpenDirectory_; }
    void forgetLastOpenDirectory() { lastOpenDirectory_.clear(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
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

    bool mayClose();

    MainFrame& frame_;
    int number_;
    bool fileListBarShown_;
    FileListBar* fileListBar_ = nullptr;
    QWidget* viewArea_ = nullptr;
    std::string lastOpenDirectory_;
};

} // namespace znl
