// Buttons for the files of a document window, and the file list dialog.
#include "viewer/bars/file_list_bar.h"

#include "platform/core/paths.h"

#include "viewer/bars/file_list_dialog.h"
#include "viewer/bars/icons.h"
#include "viewer/shell/frame_services.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace znl {

namespace {
constexpr int kGap = 6;
constexpr int kButtonChars = 20; ///< a file button is as wide as this many average characters
constexpr int kPressMoves = 5;   ///< mouse moves with the button held before Duplicate starts
} // namespace

/// A file button: a quick click shows the file, pressing and moving starts Duplicate with it.
class FileListBar::FileButton : public QPushButton {
public:
    // `slot` counts from 0 and is a place on the bar, not a file: the file is `first_ + slot + 1`,
    // worked out at each event, so scrolling needs no change here. With `first_` 2, slot 0 stands
    // for file 3.
    FileButton(FileListBar& bar, int slot) : QPushButton(&bar), bar_(bar), slot_(slot) {
        setObjectName(QString::number(701 + slot));
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // The base class is not called, so a click never toggles the check mark; `refreshTexts` alone
    // sets it, from `active_`.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            if (FrameServices* frame = mainFrame())
                frame->showContextMenu(event->globalPosition().toPoint(),
                                       isChecked() ? ContextMenuKind::FileEntry : ContextMenuKind::FileList);
            return;
        }
        if (event->button() == Qt::LeftButton) {
            // With the grab, moves and the release arrive here even when the pointer has left the
            // button. Each way out of a press must go through `end()` to give the mouse back.
            grabMouse();
            pressCount_ = kPressMoves;
        }
    }
    void mouseMoveEvent(QMouseEvent*) override {
        // The count falls from 5 to 4, 3, 2, 1 on the first four moves and reaches 0 on the fifth,
        // which starts Duplicate. `end()` then makes it negative, so the release that follows does
        // not also select the file.
        if (pressCount_ < 0 || --pressCount_ > 0)
            return;
        end();
        const int file = bar_.first_ + slot_ + 1;
        bar_.owner_.barStartDuplicate(file);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || pressCount_ < 0)
            return;
        end();
        bar_.owner_.barSelectFile(bar_.first_ + slot_ + 1);
    }
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        const int file = bar_.first_ + slot_ + 1;
        // A slot past the last file is painted as a bare button; the owner is not asked about a
        // file number it does not have.
        if (file > bar_.owner_.barFileCount())
            return;
        QPainter painter(this);
        painter.setPen(QPen(QColor(255, 0, 0)));
        painter.setBrush(Qt::NoBrush);
        // The busy frame lies 2 pixels in and the running frame 4, so both can show at once. A
        // one-pixel pen draws one pixel beyond the rectangle's width and height, hence the extra 1
        // at the right and bottom.
        if (bar_.owner_.barFileBusy(file))
            painter.drawRect(rect().adjusted(2, 2, -3, -3));
        if (bar_.owner_.barFileRunning(file))
            painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }

private:
    void end() {
        releaseMouse();
        pressCount_ = -1;
    }

    FileListBar& bar_;
    int slot_;
    int pressCount_ = -1;
};

FileListBar::FileListBar(FileListBarOwner& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setObjectName("Zanola::FileListBar");
    open_ = new QToolButton(this);
    open_->setObjectName("700");
    open_->setIcon(projectIcon("open"));
    open_->setToolTip("Open a file into this window");
    connect(open_, &QToolButton::clicked, this, [this] { owner_.barOpenFile(); });
    for (int i = 0; i < kButtons; ++i)
        buttons_[static_cast<std::size_t>(i)] = new FileButton(*this, i);
    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName("720");
    // Resting in the middle of 0 to 2 leaves the bar a step free in either direction.
    scroll_->setRange(0, 2);
    scroll_->setValue(1);
    connect(scroll_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
            scrollBy(-1);
        else if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
            scrollBy(1);
        scroll_->setSliderPosition(1); // the bar only steps; it has no position of its own
    });
    list_ = new QPushButton("File List...", this);
    list_->setObjectName("721");
    connect(list_, &QPushButton::clicked, this, &FileListBar::chooseFromList);
    goAway_ = new QPushButton("Go Away", this);
    goAway_->setObjectName("722");
    connect(goAway_, &QPushButton::clicked, this, [this] { owner_.barHide(); });
    for (QWidget* control : std::initializer_list<QWidget*>{open_, scroll_, list_, goAway_})
        control->setFocusPolicy(Qt::NoFocus);
    // The 4 extra pixels are the margins of 2 above and below that `layoutButtons` takes off
    // again.
    const int height = list_->sizeHint().height() + 4;
    setFixedHeight(height);
    refresh();
}

void FileListBar::resizeEvent(QResizeEvent*) { layoutButtons(); }

void FileListBar::contextMenuEvent(QContextMenuEvent* event) {
    if (FrameServices* frame = mainFrame())
        frame->showContextMenu(event->globalPos(), ContextMenuKind::FileList);
}

void FileListBar::layoutButtons() {
    const int h = height() - 4;
    const int buttonWidth = fontMetrics().averageCharWidth() * kButtonChars;
    const int tailWidth = 60 + list_->sizeHint().width() + goAway_->sizeHint().width() + 3 * kGap;
    const int limit = width() - tailWidth;
    open_->setGeometry(2, 2, h, h);
    int x = 2 + h + kGap;
    shown_ = 0;
    for (int i = 0; i < kButtons; ++i) {
        FileButton* button = buttons_[static_cast<std::size_t>(i)];
        // The first two slots stay visible however narrow the bar is; the controls after them then
        // move past the limit. With buttons 140 wide, x starting at 32 and a limit of 500, three
        // fit (ending at 452) and a fourth would end at 592.
        const bool fits = x + buttonWidth <= limit || i < 2;
        button->setVisible(fits);
        if (!fits)
            continue;
        button->setGeometry(x, 2, buttonWidth, h);
        x += buttonWidth;
        ++shown_;
    }
    x += kGap;
    scroll_->setGeometry(x, 2 + h / 4, 60, h / 2);
    x += 60 + kGap;
    list_->setGeometry(x, 2, list_->sizeHint().width(), h);
    x += list_->sizeHint().width() + kGap;
    goAway_->setGeometry(x, 2, goAway_->sizeHint().width(), h);
    const int files = owner_.barFileCount();
    scroll_->setEnabled(shown_ < files);
    // A wider bar may leave empty slots after the last file, so the window moves back and
    // `active_` shifts to stay on its file. With 10 files, `first_` 6 and 5 slots, `first_`
    // becomes 5 and an `active_` of 2 becomes 3: still file 9.
    if (files - first_ < shown_) {
        const int pulled = std::max(0, files - shown_);
        if (active_ != kNoButton)
            active_ += first_ - pulled;
        first_ = pulled;
    }
    refreshTexts();
}

void FileListBar::refreshTexts() {
    const int files = owner_.barFileCount();
    for (int i = 0; i < kButtons; ++i) {
        FileButton* button = buttons_[static_cast<std::size_t>(i)];
        const int file = first_ + i + 1;
        // A long name keeps its start and its end, as the title form of a path does.
        // The button names the file; its full path, which buttons seldom have room for, is the tip.
        const std::string path = file <= files ? owner_.barFileName(file) : std::string();
        const QString name = QString::fromStdString(std::string(fileNamePart(path)));
        // The text is cut to the button's present width, so `layoutButtons` sets the geometry
        // before it calls this.
        button->setText(button->fontMetrics().elidedText(name, Qt::ElideMiddle, button->width() - 12));
        button->setToolTip(QString::fromStdString(path));
        button->setEnabled(file <= files);
        button->setChecked(i == active_);
        button->update();
    }
}

void FileListBar::refresh() {
    const int files = owner_.barFileCount();
    const int current = owner_.barCurrentFile();
    if (current > 0 && (current <= first_ || current > first_ + shown_)) {
        if (files > shown_) {
            // The current file becomes the leftmost unless that would leave slots empty at the
            // end. With 10 files and 4 slots, file 6 gives `first_` 5, while file 10 gives 6 and
            // sits in the last slot.
            first_ = std::min(files - shown_, current - 1);
            scroll_->setEnabled(true);
        } else {
            first_ = 0;
            scroll_->setEnabled(false);
        }
    }
    // Catches a file count that has shrunk while the current file, if there is one, is still in
    // view.
    if (first_ > 0 && files - first_ < shown_)
        first_ = std::max(0, files - shown_);
    scroll_->setEnabled(files > shown_);
    active_ = current > 0 ? current - first_ - 1 : kNoButton;
    list_->setEnabled(files > 1);
    refreshTexts();
}

void FileListBar::scrollBy(int step) {
    const int files = owner_.barFileCount();
    const int first = std::clamp(first_ + step, 0, std::max(0, files - shown_));
    if (first == first_)
        return;
    // `active_` may run outside the visible slots, and then no button is checked. The second test
    // keeps it moving with the files even if scrolling has brought it to the value of `kNoButton`.
    if (active_ != kNoButton || owner_.barCurrentFile() > 0)
        active_ -= first - first_;
    first_ = first;
    refreshTexts();
}

void FileListBar::chooseFromList() {
    std::vector<std::string> names;
    // The chosen number goes to the owner unchanged, so the names must stay in file order from
    // file 1.
    for (int i = 1; i <= owner_.barFileCount(); ++i)
        names.push_back(owner_.barFileName(i));
    if (const int chosen = chooseFile(this, names); chosen > 0)
        owner_.barSelectFile(chosen);
}

} // namespace znl
