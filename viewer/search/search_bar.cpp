// The search bar's controls, their layout and the line-number box.
#include "viewer/search/search_bar.h"

#include "platform/core/ui.h"
#include "platform/gui/qt_text.h"
#include "preprocess/source_file.h"
#include "preprocess/visible_map.h"
#include "regex/library.h"
#include "settings/profile.h"
#include "settings/profile_write_report.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/search/history_edit.h"
#include "viewer/shell/frame_services.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

namespace znl {

namespace {
// The number becomes the control's object name, and the remaining arguments go to its constructor.
// Callers pass the parent as the last of these, so Qt's parent-child tree owns the control and
// nothing here deletes it.
template <class Control, class... Args> Control* named(const char* number, Args&&... args) {
    auto* control = new Control(std::forward<Args>(args)...);
    control->setObjectName(QString::fromLatin1(number));
    return control;
}

/// The shown line (the line-number bar's numbering) of `file`'s line `line`, and back.
std::uint32_t shownNumberOf(WindowDocumentView& file, std::uint32_t line) {
    // With a source file the shown number can differ from the line's place in the file, so
    // whatever the box shows or takes goes through this pair of conversions. Without one the two
    // numberings are the same.
    SOURCE_FILE* source = file.document().sourceFile();
    return source ? source->realLineOf(line).number : line;
}
// Turns what the user typed back into a line of `file`; goToShownLine must pass through here
// before it moves the view.
std::uint32_t lineOfShownNumber(WindowDocumentView& file, std::uint32_t number) {
    SOURCE_FILE* source = file.document().sourceFile();
    return source ? source->lineOfReal({number}) : number;
}
/// A typed line number; numbers beyond 32 bits mean the last line.
std::uint32_t typedLine(const QString& text) {
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    // Empty or non-numeric text gives 0, which callers read as "no line asked for".
    if (!ok)
        return 0;
    return static_cast<std::uint32_t>(std::min<qulonglong>(value, UINT32_MAX));
}
} // namespace

// The order counts: setReplaceShown and refreshStates use controls that exist only after build.
// The active file is noted as the last one seen before the first refresh, so that it does not
// later pass for a change of view.
SearchBar::SearchBar(std::function<SearchTarget()> activeTarget, QWidget* parent)
    : QWidget(parent), activeTarget_(std::move(activeTarget)) {
    setObjectName(QStringLiteral("searchbar"));
    build();
    setReplaceShown(false);
    lastFile_ = target().file;
    refreshStates();
}

SearchBar::~SearchBar() = default;

void SearchBar::build() {
    auto* searchPanel = named<QFrame>("409", this);
    searchPanel->setFrameShape(QFrame::StyledPanel);
    lineBox_ = new LineNumberBox(searchPanel);
    // Room for seven digits plus 12 pixels for the frame and the cursor.
    lineBox_->setFixedWidth(lineBox_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    searchLabel_ = named<QLabel>("401", QStringLiteral("Search: "), searchPanel);
    search_ = new HistoryEdit("402", searchPanel);
    forwardButton_ = named<QPushButton>("403", QStringLiteral("Forward"), searchPanel);
    backwardButton_ = named<QPushButton>("404", QStringLiteral("Backward"), searchPanel);
    fromTopButton_ = named<QPushButton>("405", QStringLiteral("From Top"), searchPanel);
    auto* goAway = named<QPushButton>("406", QStringLiteral("Go Away"), searchPanel);
    caseBox_ = named<QCheckBox>("407", QStringLiteral("Case"), searchPanel);
    regularBox_ = named<QCheckBox>("408", QStringLiteral("RE"), searchPanel);
    regularBox_->setToolTip(QStringLiteral("Regular expression: %1").arg(QString::fromLatin1(regex::kSyntaxSummary)));
    codeOnlyBox_ = named<QCheckBox>("421", QStringLiteral("Code only"), searchPanel);
    codeOnlyBox_->setToolTip(QStringLiteral("Search only the lines the compiler sees, outside comments"));
    expandButton_ = named<QPushButton>("411", QStringLiteral("Expand"), searchPanel);
    auto* searchRow = new QHBoxLayout(searchPanel);
    searchRow->setContentsMargins(4, 2, 4, 2);
    for (QWidget* control : std::initializer_list<QWidget*>{lineBox_, searchLabel_})
        searchRow->addWidget(control);
    // Stretch 1 gives the search field the spare width of the row; the other controls keep their
    // own.
    searchRow->addWidget(search_, 1);
    for (QWidget* control : std::initializer_list<QWidget*>{caseBox_, regularBox_, codeOnlyBox_, fromTopButton_, forwardButton_,
                                                            backwardButton_, goAway, expandButton_})
        searchRow->addWidget(control);

    replacePanel_ = named<QFrame>("410", this);
    replacePanel_->setFrameShape(QFrame::StyledPanel);
    patternLabel_ = named<QLabel>("412", QStringLiteral("Replace Pattern:"), replacePanel_);
    withLabel_ = named<QLabel>("413", QStringLiteral("Replace With:"), replacePanel_);
    replacePattern_ = new HistoryEdit("414", replacePanel_);
    replaceWith_ = new HistoryEdit("415", replacePanel_);
    replaceButton_ = named<QPushButton>("416", QStringLiteral("Replace"), replacePanel_);
    findButton_ = named<QPushButton>("417", QStringLiteral("Find"), replacePanel_);
    replaceAllButton_ = named<QPushButton>("418", QStringLiteral("Replace All"), replacePanel_);
    replaceRestButton_ = named<QPushButton>("419", QStringLiteral("Replace Rest"), replacePanel_);
    selectionBox_ = named<QCheckBox>("420", QStringLiteral("Selection"), replacePanel_);
    // The third state is the grey one that refreshStates sets during a match. A click also steps
    // through it: from unchecked the box turns grey, and refreshStates then makes it checked as
    // long as whole lines are selected.
    selectionBox_->setTristate(true);
    selectionBox_->hide();
    auto* replaceRow = new QHBoxLayout(replacePanel_);
    replaceRow->setContentsMargins(4, 2, 4, 2);
    replaceRow->addWidget(patternLabel_);
    replaceRow->addWidget(replacePattern_, 1);
    replaceRow->addWidget(withLabel_);
    replaceRow->addWidget(replaceWith_, 1);
    for (QWidget* control : std::initializer_list<QWidget*>{replaceButton_, findButton_, replaceRestButton_,
                                                            replaceAllButton_, selectionBox_})
        replaceRow->addWidget(control);

    // The fields never become a tiny box on a crowded bar (a large scale factor), and the buttons
    // whose text changes keep the width of their longer text, so that nothing moves under the
    // mouse while one works.
    for (HistoryEdit* field : {search_, replacePattern_, replaceWith_})
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 14);
    // Tries the other text on the button to measure it, puts the first text back and fixes the
    // larger width as the minimum. The find button, for example, starts as "Find" but gets the
    // width of "Replace Then Find".
    const auto widestOf = [](QPushButton* button, const QString& other) {
        const QString text = button->text();
        int widest = button->sizeHint().width();
        button->setText(other);
        widest = std::max(widest, button->sizeHint().width());
        button->setText(text);
        button->setMinimumWidth(widest);
    };
    widestOf(findButton_, QStringLiteral("Replace Then Find"));
    widestOf(expandButton_, QStringLiteral("Collapse"));

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetNoConstraint); // no minimum width of its own: see below
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(searchPanel);
    column->addWidget(replacePanel_);
    // As the tool bar: a narrow frame cuts the bar off on the right rather than being held wide by it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    // The boxes take their profile values before their toggled signals are connected; the other
    // way round, building the bar would write the same values back to the profile.
    caseBox_->setChecked(profile().caseSensitiveSearch());
    regularBox_->setChecked(profile().regularExpressionSearch());
    codeOnlyBox_->setChecked(profile().searchVisibleOnly());
    connect(codeOnlyBox_, &QCheckBox::toggled, this,
            [this](bool on) { reportProfileWrite(profile().setSearchVisibleOnly(on), profile(), this); });
    connect(caseBox_, &QCheckBox::toggled, this,
            [this](bool on) { reportProfileWrite(profile().setCaseSensitiveSearch(on), profile(), this); });
    connect(regularBox_, &QCheckBox::toggled, this,
            [this](bool on) { reportProfileWrite(profile().setRegularExpressionSearch(on), profile(), this); });
    connect(forwardButton_, &QPushButton::clicked, this, &SearchBar::searchForward);
    connect(backwardButton_, &QPushButton::clicked, this, &SearchBar::searchBackward);
    connect(fromTopButton_, &QPushButton::clicked, this, &SearchBar::searchFromTop);
    // The view gets the focus while the bar is still shown, so that hiding the bar does not leave
    // Qt to choose where the focus goes.
    connect(goAway, &QPushButton::clicked, this, [this] {
        focusView();
        requestShown(false);
    });
    connect(expandButton_, &QPushButton::clicked, this, [this] { setReplaceShown(!replaceShown_); });
    connect(replaceButton_, &QPushButton::clicked, this, &SearchBar::replaceCurrent);
    connect(findButton_, &QPushButton::clicked, this, &SearchBar::findOrReplaceThenFind);
    connect(replaceAllButton_, &QPushButton::clicked, this, &SearchBar::replaceAll);
    connect(replaceRestButton_, &QPushButton::clicked, this, &SearchBar::replaceRest);
    // Uses clicked, not toggled: refreshStates sets this box itself, and toggled would call the
    // handler back from there.
    connect(selectionBox_, &QCheckBox::clicked, this, &SearchBar::selectionBoxClicked);

    connect(search_, &HistoryEdit::entered, this, &SearchBar::searchForward);
    // Enter in the pattern field searches again from the start of the current match, ignoring the
    // selection and the session's end. Without a current match it does nothing.
    connect(replacePattern_, &HistoryEdit::entered, this, [this] {
        if (!matchCurrent())
            return;
        runCommand([this] { search({matchLine_, matchStart_, true}, false, false); });
    });
    connect(replaceWith_, &HistoryEdit::entered, this, [this] { replaceWith_->remember(); });
    // textEdited comes only from the user's typing, not from setText, so the flag tells the user's
    // own replacement text from one the bar filled in. Typing a new pattern clears it again.
    connect(replaceWith_, &QLineEdit::textEdited, this, [this] { replaceWithTyped_ = true; });
    connect(replacePattern_, &QLineEdit::textEdited, this, [this] { replaceWithTyped_ = false; });
    for (HistoryEdit* field : {search_, replacePattern_, replaceWith_}) {
        connect(field, &HistoryEdit::tabbed, this, [this, field](bool forward) { tabFrom(field, forward); });
        connect(field, &HistoryEdit::escaped, this, &SearchBar::focusView);
    }
    // Since setText does not emit textEdited, the bar can write the current line into the box
    // without causing a jump.
    connect(lineBox_, &QLineEdit::textEdited, this, &SearchBar::lineNumberEdited);
    connect(lineBox_, &LineNumberBox::entered, this, &SearchBar::lineNumberEntered);
    connect(lineBox_, &LineNumberBox::browsed, this, &SearchBar::browseLineNumbers);
    connect(lineBox_, &LineNumberBox::escaped, this, &SearchBar::focusView);
    // When editing is over the box returns to the view's real line, which may differ from the
    // number typed.
    connect(lineBox_, &LineNumberBox::editingEnded, this, &SearchBar::currentLineChanged);
}

// Either a valid file with its view or an empty target, so callers need to test only `file` before
// using it. A missing callback gives the empty target too.
SearchTarget SearchBar::target() const {
    SearchTarget active = activeTarget_ ? activeTarget_() : SearchTarget{};
    return active.file && active.file->isValid() ? active : SearchTarget{};
}

void SearchBar::requestShown(bool shown) {
    // isHidden tells whether the bar itself was hidden, not whether it is on screen: a bar in a
    // frame not yet shown already counts as shown.
    if (shown == !isHidden())
        return;
    if (showRequest_)
        showRequest_(shown);
    else
        setVisible(shown);
}

void SearchBar::setReplaceShown(bool shown) {
    replaceShown_ = shown;
    replacePanel_->setVisible(shown);
    expandButton_->setText(shown ? QStringLiteral("Collapse") : QStringLiteral("Expand"));
    adjustSize();
}

void SearchBar::tabFrom(HistoryEdit* field, bool forward) {
    if (!replaceShown_)
        return;
    HistoryEdit* order[] = {search_, replacePattern_, replaceWith_};
    const auto at = std::find(std::begin(order), std::end(order), field) - std::begin(order);
    // Going back one place in a ring of three is going forward two. From the search field (0), Tab
    // gives 1 and Shift+Tab gives 2; from Replace With (2), Tab gives 0.
    HistoryEdit* next = order[(at + (forward ? 1 : 2)) % 3];
    next->setFocus();
    next->selectAll();
}

void SearchBar::focusView() {
    const SearchTarget active = target();
    // With no active view the cast gives null and the focus stays where it is.
    if (auto* widget = dynamic_cast<QWidget*>(active.view))
        widget->setFocus();
}

void SearchBar::contextMenuEvent(QContextMenuEvent* event) {
    if (FrameServices* frame = mainFrame())
        frame->showContextMenu(event->globalPos(), ContextMenuKind::SearchBar);
}

void SearchBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Brings the controls up to date each time the bar appears.
    refreshStates();
}

// Recomputes everything from the active target and the session, so it can be called after any
// change. Searching needs a document with lines; replacing also needs one that is not busy.
void SearchBar::refreshStates() {
    const SearchTarget active = target();
    const bool lines = active.file && active.file->document().file() && active.file->document().file()->lineCount() > 0;
    const bool idle = lines && !active.file->documentBusy();
    for (QWidget* control : std::initializer_list<QWidget*>{lineBox_, searchLabel_, patternLabel_, withLabel_,
                                                            forwardButton_, backwardButton_, fromTopButton_})
        control->setEnabled(lines);
    findButton_->setText(sessionRunning() ? QStringLiteral("Replace Then Find") : QStringLiteral("Find"));
    findButton_->setEnabled(idle);
    replaceAllButton_->setEnabled(idle);
    SelectionEndpoint start, end;
    // Replace works on a mark within one line; without a selection bounds fails and the button is
    // disabled.
    const bool oneLineMark = active.file && active.file->document().selection().bounds(&start, &end) &&
                             start.line == end.line;
    replaceButton_->setEnabled(idle && oneLineMark);
    replaceRestButton_->setEnabled(idle && sessionRunning());

    // The Selection box follows a whole-line selection; while a match is current in selection mode
    // the mark is the match, and the box keeps its value in the grey state.
    std::uint32_t first = 0, last = 0;
    const bool wholeLines = active.file && active.file->document().selectedLines(true, &first, &last);
    // This case must come first. The mark is then the match and not whole lines, so the last case
    // would hide the box and end selection mode in the middle of the work.
    if (selectionMode_ && matchCurrent()) {
        selectionBox_->setCheckState(Qt::PartiallyChecked);
    } else if (wholeLines) {
        // A box that just appeared or was grey starts checked. One the user unchecked stays so
        // while whole lines remain selected, which keeps selection mode off.
        if (selectionBox_->isHidden() || selectionBox_->checkState() == Qt::PartiallyChecked)
            selectionBox_->setCheckState(Qt::Checked);
        selectionBox_->show();
        selectionMode_ = selectionBox_->checkState() == Qt::Checked;
        // The range is remembered here because a later match replaces the selection;
        // markSelectedLines rebuilds it from these two lines.
        selectionFirst_ = first;
        selectionLast_ = last;
    } else {
        selectionBox_->hide();
        selectionMode_ = false;
    }
    if (!lineBox_->editing())
        currentLineChanged();
}

void SearchBar::selectionBoxClicked() {
    // A click on the grey box lands here. The session and the match are dropped before
    // refreshStates runs, which would otherwise turn the box grey again.
    if (selectionMode_ && matchCurrent()) {
        // Leaving the match: the selected lines come back as the range.
        sessionLine_ = 0;
        forget();
        // Clearing and extending the selection are separate steps. The guard keeps the bar from
        // following them, as a look at the cleared selection would end selection mode before the
        // lines are back.
        const QScopedValueRollback acting(acting_, true);
        markSelectedLines();
        selectionBox_->setCheckState(Qt::Checked);
    }
    refreshStates();
}

void SearchBar::markSelectedLines() {
    const SearchTarget active = target();
    if (!active.file || !selectionMode_)
        return;
    // The mark runs from column 1 of the first line to the end of the last. It is cleared first so
    // that the extension starts there and not at an older anchor.
    active.file->clearSelection();
    active.file->extendSelection(selectionFirst_, 1);
    active.file->extendSelection(selectionLast_, DocumentView::kEndOfLine);
}

// ---- The line-number box ----

void SearchBar::currentLineChanged() {
    if (lineBox_->editing())
        return;
    const SearchTarget active = target();
    if (!active.file || active.file->currentLine() == 0) {
        lineBox_->clear();
        return;
    }
    lineBox_->setText(QString::number(shownNumberOf(*active.file, active.file->currentLine())));
}

void SearchBar::goToShownLine(const QString& number) {
    const SearchTarget active = target();
    const std::uint32_t shown = typedLine(number);
    // The box keeps the number as typed (70000 stays 70000 while line 3 is the last one).
    const QScopedValueRollback acting(acting_, true);
    if (active.file && shown != 0)
        active.file->goToLine(lineOfShownNumber(*active.file, shown), DocumentView::kCentre);
}

// The view moves at every keystroke: typing 120 goes to 1, then 12, then 120. Only Enter puts a
// number in the history.
void SearchBar::lineNumberEdited() { goToShownLine(lineBox_->text()); }

void SearchBar::lineNumberEntered() {
    const SearchTarget active = target();
    const std::uint32_t shown = typedLine(lineBox_->text());
    // Enter ends any browsing, so the next Up starts from the newest number.
    lineNumberIndex_ = -1;
    if (!active.file || shown == 0)
        return;
    constexpr std::size_t kRemembered = 20;
    auto& numbers = lineNumbers_[active.file];
    // An equal number is taken out before the length is checked, so entering it again moves it to
    // the front without pushing out the oldest. With 5, 9, 12 remembered, entering 12 gives 12, 5,
    // 9.
    std::erase(numbers, shown);
    if (numbers.size() >= kRemembered)
        numbers.pop_back();
    numbers.insert(numbers.begin(), shown);
    goToShownLine(lineBox_->text());
}

void SearchBar::browseLineNumbers(bool older) {
    const SearchTarget active = target();
    const auto& numbers = lineNumbers_[active.file];
    const int count = static_cast<int>(numbers.size());
    // Index -1 is the number shown at focus, 0 the newest remembered one. With three numbers, Up
    // reaches 0, 1 and 2 and then beeps; Down returns to -1 and then beeps.
    if (older ? lineNumberIndex_ + 1 >= count : lineNumberIndex_ < 0) {
        ui().beep();
        return;
    }
    lineNumberIndex_ += older ? 1 : -1;
    const QString shown = lineNumberIndex_ < 0 ? lineBox_->numberAtFocus()
                                               : QString::number(numbers[static_cast<std::size_t>(lineNumberIndex_)]);
    lineBox_->setText(shown);
    // setText does not count as typing, so the jump has to be asked for here.
    goToShownLine(shown);
}

void SearchBar::focusLineNumber() {
    // The bar is shown first, as a hidden box cannot take input; selecting the whole number lets
    // typing replace it.
    requestShown(true);
    lineBox_->setFocus();
    lineBox_->selectAll();
}

} // namespace znl
