// The program's view window: the refresh notification's actions, the font command, context
// menus, symbol look-up, and showing the files of its document window in turn.
#include "viewer/views/view_window.h"

#include "platform/core/message_boxes.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol_table.h"
#include "settings/profile.h"
#include "settings/profile_write_report.h"
#include "viewer/document_layer/document_view.h"
#include "viewer/shell/frame_services.h"
#include "viewer/views/line_num_bar.h"
#include "viewer/views/nesting_bar.h"
#include "viewer/views/text_window.h"
#include "viewer/views/view_style.h"

#include <QFontDialog>
#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <string>

namespace znl {

namespace {
constexpr int kUnitsPerPoint = 20; // logical units are 1/1440 inch

// One opener serves all view windows of the program. Until one is set it is empty, and
// `textDoubleClick` then only beeps.
ViewWindow::SymbolBoxOpener& symbolBoxOpener() {
    static ViewWindow::SymbolBoxOpener opener;
    return opener;
}

// The bound comes before the cast, since -1 cast directly would become 4294967295.
std::uint32_t atLeastOne(int value) { return static_cast<std::uint32_t>(std::max(value, 1)); }

void markMenusStale() {
    if (FrameServices* frame = mainFrame())
        frame->markMenusStale();
}
} // namespace

// The style handed to `ViewWindowBase` comes from the `SharedViewStyle` base, which therefore has
// to be constructed first; the order of the bases in the class decides that. Each window is thus
// one holder of the shared style.
ViewWindow::ViewWindow(QWidget* documentWindow)
    : ViewWindowBase(documentWindow, SharedViewStyle::viewStyle()), documentWindow_(documentWindow) {
    setObjectName("Zanola::ViewWindow");
    registerDisplay(this);
}

ViewWindow::~ViewWindow() { unregisterDisplay(this); }

void ViewWindow::setSymbolBoxOpener(SymbolBoxOpener opener) { symbolBoxOpener() = std::move(opener); }

// A minimised document window counts as showing no document, which makes `isActiveView` false too.
bool ViewWindow::hasDocument() const {
    return ViewWindowBase::hasDocument() && !(documentWindow_ && documentWindow_->isMinimized());
}

// Without an `activeQuery_` a view that has a document counts as active.
bool ViewWindow::isActiveView() const { return hasDocument() && (!activeQuery_ || activeQuery_()); }

// `at` is in the coordinates of `pane`, so each caller must pass the widget that received the
// click. The text pane and both bars open the same kind of menu.
void ViewWindow::showContextMenu(QWidget& pane, QPoint at) {
    if (FrameServices* frame = mainFrame())
        frame->showContextMenu(pane.mapToGlobal(at), ContextMenuKind::TextPane);
}

void ViewWindow::lineNumBarRightDown(Qt::KeyboardModifiers, QPoint at) {
    showContextMenu(static_cast<QWidget&>(lineNumBar()), at);
}

void ViewWindow::textRightDown(Qt::KeyboardModifiers modifiers, QPoint at) {
    // The base handles the click first, so the menu opens on the state that the click leaves
    // behind.
    ViewWindowBase::textRightDown(modifiers, at);
    showContextMenu(*textWindow().viewport(), at);
}

void ViewWindow::nestingBarRightDown(Qt::KeyboardModifiers, QPoint at) {
    showContextMenu(static_cast<QWidget&>(nestingBar()), at);
}

// The word is found and copied before the base handles the double click, so nothing done there can
// change which word is looked up. A click above the first or below the last line leaves it empty.
void ViewWindow::textDoubleClick(Qt::KeyboardModifiers modifiers, QPoint at) {
    std::string word;
    const int line = lineAt(at.y());
    DocumentView* shown = useDocument();
    if (shown && line >= 1 && line <= lineCount()) {
        std::size_t start = 0;
        if (const char* found = shown->document().file()->wordAtColumn(atLeastOne(line), columnAt(at.x()), &start))
            word = found;
    }
    ViewWindowBase::textDoubleClick(modifiers, at);
    // Only a double click with Ctrl looks up a symbol. A word that is not empty also proves that
    // `shown` is not null, which the lines below rely on.
    if (!(modifiers & Qt::ControlModifier) || !isActiveView() || word.empty())
        return;
    // The clicked display line is translated to its real line for the look-up, because the two
    // numberings can differ.
    const SYMBOL_TABLE* symbols = shown->document().symbols();
    const SYMBOL* symbol = symbols ? symbols->findInForce(word.c_str(), shown->document().sourceFile()->realLineOf(atLeastOne(line)).number)
                                   : nullptr;
    if (!symbol || !symbolBoxOpener()) {
        ui().beep();
        return;
    }
    symbolBoxOpener()(*this, *symbol, textWindow().viewport()->mapToGlobal(at));
}

// The base switches first, so `showLineNumbers` already gives the new state when it is stored as
// the default. `toggleNestings` follows the same order.
void ViewWindow::toggleLineNumbers() {
    ViewWindowBase::toggleLineNumbers();
    reportProfileWrite(znl::profile().setShowLineNumberings(showLineNumbers()), znl::profile(), this);
    markMenusStale();
}

void ViewWindow::toggleNestings() {
    ViewWindowBase::toggleNestings();
    reportProfileWrite(znl::profile().setShowBlockNestings(showNestings()), znl::profile(), this);
    markMenusStale();
}

void ViewWindow::measure() {
    ViewWindowBase::measure();
    const FontRequest& measured = style().font();
    Profile& settings = znl::profile();
    // Writes only when the system font was measured and the profile has no font yet, so a font the
    // user chose is not overwritten.
    if (!measured.useBaseFont || settings.fontDataSet())
        return;
    LogicalFont font;
    font.height = measured.height;
    font.weight = QFont::Normal;
    font.faceName = QFontInfo(measured.baseFont).family().toStdString();
    // Only a remembered default: without it the next start measures the same font again.
    if (font.faceName.size() < Profile::kFontNameLimit)
        (void)settings.saveFont(font);
}

void ViewWindow::chooseFont() {
    QFont initial;
    if (const std::optional<LogicalFont> stored = profile().loadFont()) {
        // A stored height of -200 opens the dialog at 10 points, whatever its sign; a height of 0
        // leaves Qt's default size.
        initial = QFont(QString::fromStdString(stored->faceName));
        if (stored->height != 0)
            initial.setPointSizeF(std::abs(stored->height) / double(kUnitsPerPoint));
        // A stored weight of 0 stands for none given and becomes 400. The clamp keeps the value
        // within the 1 to 1000 that Qt accepts.
        initial.setWeight(static_cast<QFont::Weight>(std::clamp(stored->weight ? stored->weight : 400, 1, 1000)));
        initial.setItalic(stored->italic);
    } else {
        initial = style().font().useBaseFont ? style().font().baseFont : QFont();
    }
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, initial, this);
    if (!accepted)
        return;
    // The width is not set from the dialog. A size of 10.5 points is stored as a height of -210.
    LogicalFont font;
    // A negative height asks for the character height (the em), the size the dialog shows.
    font.height = -static_cast<int>(std::lround(chosen.pointSizeF() * kUnitsPerPoint));
    font.weight = chosen.weight();
    font.italic = chosen.italic();
    font.faceName = chosen.family().toStdString();
    // Stored before measuring, since `ViewStyle::loadFont` takes the font from the profile. When
    // the write fails, the views keep their present font.
    if (!znl::profile().saveFont(font)) {
        showError(format("Cannot store the font \"%s\".", font.faceName.c_str()), this);
        return;
    }
    measure();
    // `fixedPitch` describes the new font only after `measure`. The note does not undo the choice.
    if (!style().fixedPitch())
        showNote(kNotFixedPitchNote, this);
    // All views paint with the one shared style, so each must take up the new cell, not just this
    // window.
    notifyViews(kRefreshMeasure | kRefreshRelayout | kRefreshAll);
}

void ViewWindow::repaintText() { textWindow().viewport()->update(); }

std::uint32_t ViewWindow::firstVisibleLine() const { return atLeastOne(ViewWindowBase::firstVisibleLine()); }

// Asking for the document already shown changes nothing, not even the scroll position. Null clears
// the window but does not hide it.
void ViewWindow::showView(DocumentView* view, const SavedViewPosition* position) {
    if (view && view == document())
        return;
    if (!view) {
        setDocument(nullptr);
        return;
    }
    const bool restore = position && position->valid;
    // The file's own choices, not a change of the defaults: the base toggles store nothing.
    if (restore && position->showLineNumbers != showLineNumbers())
        ViewWindowBase::toggleLineNumbers();
    if (restore && position->showNestings != showNestings())
        ViewWindowBase::toggleNestings();
    // The document goes in before scrolling, because the position belongs to it and is limited by
    // its size. Without a valid saved position the view starts at its first column and line.
    setDocument(view);
    if (restore)
        scrollTo(position->firstColumn, position->firstLine);
    else
        scrollTo(1, 1);
    show();
}

void ViewWindow::storePosition(SavedViewPosition& position) const {
    position.valid = true;
    position.showLineNumbers = showLineNumbers();
    position.showNestings = showNestings();
    // At least 1, because `TextWindow::scrollTo` takes 0 as a request to leave that coordinate
    // alone.
    position.firstColumn = atLeastOne(firstVisibleColumn());
    position.firstLine = firstVisibleLine();
}

void ViewWindow::putAway(SavedViewPosition& position) {
    // Taken before the document is removed, since the visible position is lost with it.
    storePosition(position);
    setDocument(nullptr);
    hide();
}

// Flags combine freely and the order of the tests matters: measuring comes first because ranges
// and layout depend on the character cell, and the repaint of all panes comes last.
void ViewWindow::refresh(int flags) {
    if (flags & kRefreshMeasure)
        measure();
    if (flags & kRefreshScrollToStart)
        scrollTo(1, 1);
    if (flags & kRefreshRanges)
        recomputeRanges();
    if (flags & kRefreshText)
        repaintText();
    if (flags & kRefreshRelayout)
        ViewWindowBase::relayout();
    if (flags & kRefreshAll)
        repaintPanes();
}

} // namespace znl
