// The file list bar "filelistbar" of a document window: one button per file, scrolled by one file.
#pragma once

#include <QWidget>

#include <array>
#include <string>

class QPushButton;
class QScrollBar;
class QToolButton;

namespace znl {

/// What the bar needs of its document window. Indexes are 1-based, as the file list counts.
class FileListBarOwner {
public:
    virtual int barFileCount() const = 0;
    /// The display name of file `index`.
    virtual std::string barFileName(int index) const = 0;
    /// The current file, 0 for none.
    virtual int barCurrentFile() const = 0;
    /// The file's document is being preprocessed.
    virtual bool barFileBusy(int index) const = 0;
    /// This window runs that preprocessing pass.
    virtual bool barFileRunning(int index) const = 0;
    virtual void barSelectFile(int index) = 0;
    /// The user pressed a file button and moved: Duplicate with that file.
    virtual void barStartDuplicate(int index) = 0;
    /// The open button: the Open dialog into this window.
    virtual void barOpenFile() = 0;
    /// "Go Away".
    virtual void barHide() = 0;

protected:
    ~FileListBarOwner() = default;
};

class FileListBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kButtons = 10;
    static constexpr int kNoButton = 10;

    FileListBar(FileListBarOwner& owner, QWidget* parent);

    /// After the window's files or its current file changed: scrolls the current file into the
    /// buttons and renews their texts.
    void refresh();
    /// The texts and highlight only.
    void refreshTexts();
    int firstFile() const { return first_; }
    int shownButtons() const { return shown_; }
    int activeButton() const { return active_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class FileButton;
    void layoutButtons();
    void scrollBy(int step);
    void chooseFromList();

    FileListBarOwner& owner_;
    QToolButton* open_;
    std::array<FileButton*, kButtons> buttons_{};
    QScrollBar* scroll_;
    QPushButton* list_;
    QPushButton* goAway_;
    int first_ = 0;  ///< 0-based index of the file on the first button
    int active_ = kNoButton;
    int shown_ = 0;
};

} // namespace znl
