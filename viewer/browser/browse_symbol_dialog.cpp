// The Browse Symbol dialog: filling and searching the sorted name list, and which record an item
// stands for (items of one name are adjacent; the k-th of them is the k-th most recent record).
#include "viewer/browser/browse_symbol_dialog.h"

#include "platform/core/wait_cursor.h"
#include "platform/gui/qt_text.h"
#include "preprocess/processed_document.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol.h"
#include "preprocess/visible_map.h"
#include "settings/profile.h"
#include "viewer/browser/symbol_details_pane.h"
#include "viewer/browser/why_line_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

#include <cstring>
#include <variant>

namespace znl {

namespace {

// Takes the control's number as its object name. Auto-default is off so that focus alone does not
// make a button the one Enter presses; setDefaultButton() decides that.
QPushButton* namedButton(QWidget* parent, const char* number, const char* text) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(number));
    button->setAutoDefault(false);
    return button;
}

/// The line typed into the line edit: 0 when it is no number, the largest line for anything larger.
std::uint32_t typedLine(const QString& text) {
    bool isNumber = false;
    const qulonglong number = text.trimmed().toULongLong(&isNumber);
    // Qt would accept "+7" as 7; here a leading plus makes the text no number, so it gives 0.
    if (!isNumber || text.trimmed().startsWith(u'+'))
        return 0;
    // Clamped while still 64 bits wide: a plain cast would wrap 4294967296 round to 0, whereas
    // this gives 4294967295.
    return static_cast<std::uint32_t>(std::min<qulonglong>(number, UINT32_MAX));
}

// False also without a document, a source file or a visible map; the constructor then labels the
// button "Why Shown".
bool lineHidden(const PROCESSED_DOCUMENT* document, RealLine line) {
    const SOURCE_FILE* source = document ? document->sourceFile() : nullptr;
    return source && source->visibleMap() && source->visibleMap()->isHidden(line);
}

/// The name bytes of a list item or edit text; none when the text has no Windows-1252 form.
std::optional<std::string> nameBytes(const QString& text) { return toWindows1252(text); }

/// The item data of an include marker: its place among the markers, which it is listed by.
constexpr int kMarkerIndexRole = Qt::UserRole + 1;

/// An include marker as the list shows it: the `#include` it stands for, not its reserved name.
QListWidgetItem* markerItem(const SYMBOL& marker, std::uint32_t index) {
    const std::uint32_t* line = std::get_if<std::uint32_t>(&marker.value);
    const QString path = fromWindows1252(marker.definitionText ? marker.definitionText.get() : "");
    auto* item = new QListWidgetItem(QStringLiteral("#include \"%1\" (line %2)").arg(path).arg(line ? *line : 0));
    // The shown text is not the name the table knows, so selectedRecord() finds the marker by this
    // index, which stays right wherever sorting moves the row.
    item->setData(kMarkerIndexRole, index);
    return item;
}

} // namespace

// Builds the controls, connects them, and only then sets the starting state, so the handlers
// already run while the state is set. They cope with that: with nothing selected, showSelected()
// just clears the details and disables both "Go To" buttons.
BrowseSymbolDialog::BrowseSymbolDialog(QWidget* owner, const SYMBOL_TABLE& table, RealLine line,
                                       const std::optional<std::string>& name, const PROCESSED_DOCUMENT* document)
    : QDialog(owner),
      table_(table),
      line_(line.number),
      document_(document),
      currentLine_(line),
      name_(new QLineEdit(this)),
      list_(new QListWidget(this)),
      find_(namedButton(this, "513", "&Find")),
      fillList_(namedButton(this, "514", "Fill &List")),
      atLine_(new QCheckBox(QStringLiteral("&At Line #"), this)),
      lineEdit_(new QLineEdit(this)),
      goToDefinition_(namedButton(this, "511", "&Go To Definition")),
      goToUndefinition_(namedButton(this, "512", "Go To &Undefinition")),
      why_(namedButton(this, "515", lineHidden(document, line) ? "&Why Hidden" : "&Why Shown")),
      ok_(namedButton(this, "1", "OK")),
      details_(new SymbolDetailsPane(this)) {
    setObjectName(QStringLiteral("browsebox"));
    setWindowTitle(QString::fromLatin1(kBrowseSymbolCaption));
    setSizeGripEnabled(true);
    name_->setObjectName(QStringLiteral("502"));
    list_->setObjectName(QStringLiteral("500"));
    // Sorting is what keeps the items of one name adjacent, which sameNamesAbove() relies on when
    // it counts them.
    list_->setSortingEnabled(true);
    atLine_->setObjectName(QStringLiteral("509"));
    lineEdit_->setObjectName(QStringLiteral("510"));
    QPushButton* cancel = namedButton(this, "2", "Cancel");

    auto* searching = new QHBoxLayout;
    searching->addWidget(find_);
    searching->addWidget(fillList_);
    searching->addStretch();
    searching->addWidget(atLine_);
    searching->addWidget(lineEdit_);
    lineEdit_->setMaximumWidth(lineEdit_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    auto* going = new QHBoxLayout;
    going->addWidget(goToDefinition_);
    going->addWidget(goToUndefinition_);
    going->addWidget(why_);
    going->addStretch();
    going->addWidget(ok_);
    going->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name_);
    layout->addWidget(list_, 2);
    layout->addLayout(searching);
    layout->addWidget(details_, 1);
    // Whatever the details of a record need, the list keeps room for a dozen rows.
    list_->setMinimumHeight(12 * list_->fontMetrics().lineSpacing() + 2 * list_->frameWidth());
    layout->addLayout(going);
    resize(480, 460);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(find_, &QPushButton::clicked, this, [this] { find(); });
    connect(fillList_, &QPushButton::clicked, this, [this] { fillListButton(); });
    // textEdited comes from the user's typing only, not from setText(). The dialog can therefore
    // rewrite the edit without starting a search, but must then renew previousLength_ itself.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { nameEdited(text); });
    connect(list_, &QListWidget::currentRowChanged, this, [this] { selectionChanged(); });
    // The box changes which record the same item stands for, so the details are looked up again
    // although the selection stays.
    connect(atLine_, &QCheckBox::toggled, this, [this](bool checked) {
        lineEdit_->setEnabled(checked);
        showSelected();
    });
    connect(lineEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { lineEdited(text); });
    connect(goToDefinition_, &QPushButton::clicked, this,
            [this] { choose({ConstSymbolRef::share(shown_), PositionKind::Definition}); });
    connect(goToUndefinition_, &QPushButton::clicked, this,
            [this] { choose({ConstSymbolRef::share(shown_), PositionKind::Undefinition}); });
    connect(why_, &QPushButton::clicked, this, [this] {
        // document_ may be null, but this button is enabled only for a document with a source file
        // and a group log.
        std::optional<WhyLineChoice> chosen = explainInDialog(this, *document_, currentLine_);
        if (chosen && chosen->place) {
            choose(std::move(*chosen->place));
        } else if (chosen && chosen->line != RealLine{}) {
            // Kept apart from chosen_, since a bare line has no symbol; the caller looks at the
            // chosen place first and at this line only without one.
            chosenLine_ = chosen->line;
            accept();
        }
    });
    details_->onChainItemChosen(
        [this](const ChainItem& item) { choose({ConstSymbolRef::share(shown_), PositionKind::Definition, item.depth}); });
    name_->installEventFilter(this);
    lineEdit_->installEventFilter(this);

    lineEdit_->setText(QString::number(line_));
    atLine_->setChecked(name.has_value());
    // Set explicitly because unchecking a box that is already unchecked emits no toggled signal,
    // which would leave the edit enabled.
    lineEdit_->setEnabled(name.has_value());
    find_->setEnabled(false);
    goToDefinition_->setEnabled(false);
    goToUndefinition_->setEnabled(false);
    why_->setEnabled(document && document->sourceFile() && document->sourceFile()->groupLog);
    setDefaultButton(ok_);
    // A name that is present but empty has checked "At Line" above, yet there is nothing to find,
    // so it goes on to the automatic filling.
    if (name && !name->empty()) {
        find_->setEnabled(true);
        name_->setText(fromWindows1252(*name));
        previousLength_ = name_->text().size();
        find();
    } else if (profile().autoFillBrowseListBox()) {
        // fillList() leaves the flag and the buttons to its callers; here and in fillListButton()
        // they are set after it.
        fillList();
        listFilled_ = true;
        find_->setEnabled(false);
        fillList_->setEnabled(false);
    }
}

void BrowseSymbolDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event can come more than once; only the first one may fix the minimum, or a dialog
    // the user enlarged could no longer shrink back.
    if (!minimumTaken_) {
        minimumTaken_ = true; // the dialog never becomes smaller than it opened
        setMinimumSize(size());
    }
}

// Rebuilds the list with one item per record, not per name: a name defined three times gets three
// equal items, and their order tells the records apart. Include markers are left out of the first
// pass and added with their own text.
void BrowseSymbolDialog::fillList() {
    WaitCursor wait;
    QStringList names;
    names.reserve(static_cast<qsizetype>(table_.count()));
    SYMBOL_TABLE::Iterator entries;
    while (const SYMBOL* symbol = table_.next(entries))
        if (!symbol->name || std::strcmp(symbol->name, kIncludeMarkerName) != 0)
            names.push_back(fromWindows1252(symbol->name ? symbol->name : ""));
    list_->setUpdatesEnabled(false);
    // Clearing and adding would otherwise run selectionChanged() on a half-built list. The signals
    // stay blocked to the end of the function, hence the direct call of showSelected().
    const QSignalBlocker quiet(list_);
    // With sorting on, items would be put in order as they arrive; one sort after the last is
    // cheaper.
    list_->setSortingEnabled(false);
    list_->clear();
    list_->addItems(names);
    // n is both the marker's place in the table and the index stored in its item; the first null
    // record ends the loop.
    for (std::uint32_t n = 0; const SYMBOL* marker = table_.nthDefinition(kIncludeMarkerName, n); ++n)
        list_->addItem(markerItem(*marker, n));
    list_->sortItems();
    list_->setSortingEnabled(true); // later items go in order
    list_->setUpdatesEnabled(true);
    showSelected();
}

void BrowseSymbolDialog::fillListButton() {
    // The same record stays selected: the same name, as many items of it above.
    const QString selected = list_->currentItem() ? list_->currentItem()->text() : QString();
    // Must be counted before fillList() clears the list. With the third "MAX" selected k is 2, so
    // if the first "MAX" is then at row 40, row 42 is selected.
    const int k = sameNamesAbove(list_->currentRow());
    fillList();
    if (!selected.isEmpty())
        for (int row = 0; row < list_->count(); ++row)
            if (list_->item(row)->text() == selected) {
                // The bound keeps the row inside the list should fewer items follow than before.
                list_->setCurrentRow(std::min(row + k, list_->count() - 1));
                break;
            }
    name_->setText(list_->currentItem() ? list_->currentItem()->text() : QString());
    previousLength_ = name_->text().size();
    // If the box was checked, this also shows the details again, now for the record counted by
    // position instead of the one in force at the line.
    atLine_->setChecked(false);
    lineEdit_->setEnabled(false);
    fillList_->setEnabled(false);
    find_->setEnabled(false);
    listFilled_ = true;
    // Comes after listFilled_ is set, because the event filter reads the flag on focus-in to
    // choose OK rather than Find as the default button.
    name_->setFocus(Qt::OtherFocusReason);
}

// Adds the records whose names begin with the typed text and selects the best match. Earlier items
// stay, so several searches accumulate. Empty text, or text without a Windows-1252 form, changes
// nothing.
void BrowseSymbolDialog::find() {
    const QString text = name_->text();
    const std::optional<std::string> prefix = nameBytes(text);
    if (text.isEmpty() || !prefix)
        return;
    {
        WaitCursor wait;
        // Blocked only within this inner scope; the selection made further down must signal again.
        const QSignalBlocker quiet(list_);
        // A set, so that a short prefix over a large table does not search the list per record.
        QSet<QString> listed;
        for (int row = 0; row < list_->count(); ++row)
            listed.insert(list_->item(row)->text());
        SYMBOL_TABLE::Iterator entries;
        while (const SYMBOL* symbol = table_.next(entries)) {
            // Compares bytes, so case matters; a name shorter than the prefix yields a shorter
            // piece and does not match.
            if (!symbol->name || std::string_view(symbol->name).substr(0, prefix->size()) != *prefix)
                continue;
            const QString name = fromWindows1252(symbol->name);
            if (listed.contains(name))
                continue;
            // The iterator meets each record of a name, but the first one met adds items for them
            // all. With three records of "MAX", three items are added at once and the other two
            // records are skipped.
            listed.insert(name);
            for (std::uint32_t n = 0; table_.nthDefinition(symbol->name, n); ++n)
                list_->addItem(name);
        }
    }
    const QList<QListWidgetItem*> starting = list_->findItems(text, Qt::MatchStartsWith | Qt::MatchCaseSensitive);
    if (starting.isEmpty())
        return;
    // Compared by row, so the topmost match is found whatever order findItems() returns.
    QListWidgetItem* first = *std::min_element(starting.begin(), starting.end(), [this](auto* a, auto* b) {
        return list_->row(a) < list_->row(b);
    });
    list_->scrollToItem(first, QAbstractItemView::PositionAtTop);
    QListWidgetItem* exact = nullptr;
    // An exact name beats a longer one, and its topmost item stands for the most recent record:
    // typing "MAX" selects the first "MAX", not "MAXLEN".
    for (QListWidgetItem* item : starting)
        if (item->text() == text && (!exact || list_->row(item) < list_->row(exact)))
            exact = item;
    typing_ = true; // the edit keeps what the user typed
    list_->setCurrentItem(exact ? exact : first);
    typing_ = false;
    // Needed although selecting signals too: if the item was already current, no signal comes.
    showSelected();
}

// Selects the first item that begins with the text as the user types. Without a match, or with
// empty text, the selection stays as it was.
void BrowseSymbolDialog::nameEdited(const QString& text) {
    const bool grew = text.size() > previousLength_;
    previousLength_ = text.size();
    find_->setEnabled(!listFilled_ && !text.isEmpty());
    if (text.isEmpty())
        return;
    // Longer text searches on from the current row, anything else from the top. From "MA" at row
    // 5, "MAX" starts at row 5, and deleting the X starts at row 0 again. No current row is -1,
    // raised to 0.
    const int from = grew ? std::max(list_->currentRow(), 0) : 0;
    for (int row = from; row < list_->count(); ++row)
        if (list_->item(row)->text().startsWith(text, Qt::CaseSensitive)) {
            typing_ = true;
            list_->setCurrentRow(row);
            typing_ = false;
            showSelected();
            return;
        }
}

void BrowseSymbolDialog::selectionChanged() {
    showSelected();
    // The edit follows the selection only when the user moves in the list; while the edit has the
    // focus or the dialog selects for typed text, copying the item would overwrite the typing.
    if (!typing_ && !nameHasFocus_ && list_->currentItem()) {
        name_->setText(list_->currentItem()->text());
        previousLength_ = name_->text().size();
    }
}

const SYMBOL* BrowseSymbolDialog::selectedRecord() const {
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return nullptr;
    // Comes before the name lookup, and "At Line" has no effect on a marker.
    if (const QVariant marker = item->data(kMarkerIndexRole); marker.isValid())
        return table_.nthDefinition(kIncludeMarkerName, marker.toUInt());
    const std::optional<std::string> name = nameBytes(item->text());
    if (!name)
        return nullptr;
    // At a line one record at most is in force, so equal items all show the same one here.
    if (atLine_->isChecked())
        return table_.findInForce(name->c_str(), line_);
    // The count of equal items above is the 0-based record number: the second "MAX" gives 1, the
    // second most recent record.
    return table_.nthDefinition(name->c_str(), static_cast<std::uint32_t>(std::max(sameNamesAbove(list_->row(item)), 0)));
}

int BrowseSymbolDialog::sameNamesAbove(int row) const {
    if (row < 0)
        return 0;
    const QString name = list_->item(row)->text();
    int k = 0;
    // The test row > 0 comes before the decrement, so the item above row 0 is not asked for. With
    // "MAX" on rows 3 to 5, row 5 gives 2.
    while (row > 0 && list_->item(--row)->text() == name)
        ++k;
    return k;
}

void BrowseSymbolDialog::showSelected() {
    // Points into the table rather than holding a copy, which is why the table must outlive the
    // dialog.
    shown_ = selectedRecord();
    details_->show(shown_ ? std::optional(symbolFacts(table_, *shown_, atLine_->isChecked() ? line_ : 0))
                          : std::nullopt);
    goToDefinition_->setEnabled(shown_ && hasPlace(shown_->definedAt));
    goToUndefinition_->setEnabled(shown_ && hasPlace(shown_->undefinedAt));
}

void BrowseSymbolDialog::lineEdited(const QString& text) {
    line_ = typedLine(text);
    showSelected();
}

void BrowseSymbolDialog::choose(SymbolPlaceRequest request) {
    // A request without a symbol leaves the dialog open and chosen_ untouched.
    if (!request.symbol)
        return;
    chosen_ = std::move(request);
    accept();
}

void BrowseSymbolDialog::setDefaultButton(QPushButton* button) {
    for (QPushButton* candidate : {find_, ok_})
        candidate->setDefault(candidate == button);
}

bool BrowseSymbolDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == name_ && event->type() == QEvent::FocusIn) {
        nameHasFocus_ = true;
        // Enter in the name edit searches until the list is full; from then on it accepts the
        // dialog.
        setDefaultButton(listFilled_ ? ok_ : find_);
    } else if (watched == name_ && event->type() == QEvent::FocusOut) {
        nameHasFocus_ = false;
        setDefaultButton(ok_);
        // Only a full list may replace the text: before that, the focus can leave the edit on its
        // way to the Find button, and find() still needs what was typed.
        if (listFilled_ && list_->currentItem()) {
            name_->setText(list_->currentItem()->text());
            previousLength_ = name_->text().size();
        }
    } else if (watched == lineEdit_ && event->type() == QEvent::FocusOut) {
        // Shows the number in use: "abc" was read as 0 and becomes "0".
        lineEdit_->setText(QString::number(line_));
    }
    // The filter only observes; passing the event on lets the edits handle their focus change as
    // usual.
    return QDialog::eventFilter(watched, event);
}

} // namespace znl
