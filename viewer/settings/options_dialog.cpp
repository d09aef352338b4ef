// The Options dialog: the list sorts the names, each item keeps its table index as data.
#include "viewer/settings/options_dialog.h"

#include "platform/core/message_boxes.h"
#include "platform/gui/dialog_frame.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <array>
#include <limits>
#include <optional>

namespace znl {

namespace {

// Lets the user edit a table of profile settings in one modal dialog and writes them back together
// on OK. The kOptions table pairs each setting's name and help text with the Profile accessors
// that read and write it. OptionsDialog copies the current values into an array indexed like that
// table, and selecting a row moves one value between the array and the widgets. The widgets hold
// just the option on display, so its value has to be stored before another is shown. OK stores
// that last value, checks the number ranges, and then calls the setters.
struct Option {
    const char* name;
    const char* description;
    // A yes/no option has the flag accessors, a number the number accessors and its range.
    bool (Profile::*getFlag)() const = nullptr;
    // The setters return bool, which accept() combines to learn whether every write succeeded.
    bool (Profile::*setFlag)(bool) = nullptr;
    int (Profile::*getNumber)() const = nullptr;
    bool (Profile::*setNumber)(int) = nullptr;
    // Both bounds are inclusive and are checked for number options only; a yes/no entry leaves
    // them at 0.
    int min = 0;
    int max = 0;

    // The choice rests on getNumber alone, so an entry must fill both accessors of one kind: the
    // other kind's null pointers are then never called.
    bool isNumber() const { return getNumber != nullptr; }
};

// The view divides a length by NestingsPerInch, and a symbol table has 2 to 3840 buckets: values
// outside these ranges are refused here rather than stored.
const std::array<Option, 9> kOptions = {{
    {"DeleteSymbolListBeforeProcess",
     "Delete symbol list before preprocessing would leave more memory for preprocessing. However, you would not "
     "have the symbol list while preprocessing.",
     &Profile::deleteSymbolListBeforeProcess, &Profile::setDeleteSymbolListBeforeProcess},
    {"DeleteSymbolListAfterProcess",
     "Delete symbol list after preprocessing would leave more memory for other applications. However, you would "
     "not have the symbol list after preprocessing.",
     &Profile::deleteSymbolListAfterProcess, &Profile::setDeleteSymbolListAfterProcess},
    {"SymbolHashTableSize",
     "The size of the hash table used to store symbol information. Please note that this is NOT the number of "
     "symbols can be stored.",
     nullptr, nullptr, &Profile::symbolHashTableSize, &Profile::setSymbolHashTableSize,
     Profile::kMinSymbolHashTableSize, Profile::kMaxSymbolHashTableSize},
    {"OpenWithNewWindow",
     "Open file with a new window. This option only applies to those file opened through menu command.",
     &Profile::openWithNewWindow, &Profile::setOpenWithNewWindow},
    {"ProcessBackgroundInitially", "Preprocessing starts off background.", &Profile::processBackgroundInitially,
     &Profile::setProcessBackgroundInitially},
    {"AllowEdit",
     "Allow line editing. This options would not affect tab characters conversion, and text replace.",
     &Profile::allowEdit, &Profile::setAllowEdit},
    {"AutoFillBrowseListBox",
     "Automatically fill the browse list box when you want to browse symbols; otherwise, the same browse dialog "
     "allows you to lookup symbols without filling the list box with all symbols defined.",
     &Profile::autoFillBrowseListBox, &Profile::setAutoFillBrowseListBox},
    {"NotFoundBox",
     "Say NOT FOUND! in a box when a search finds nothing; otherwise the status line says Not found.",
     &Profile::notFoundBox, &Profile::setNotFoundBox},
    {"NestingsPerInch",
     "Number of nesting outlines per inch. This number control the seperation between nesting outlines.",
     nullptr, nullptr, &Profile::nestingsPerInch, &Profile::setNestingsPerInch, 1,
     std::numeric_limits<std::int16_t>::max()},
}};

/// "-32768" is the longest 16-bit number.
constexpr int kNumberLength = 6;

// Keeps all edits in values_ until OK, so moving between options never touches the profile.
class OptionsDialog : public DialogFrame {
public:
    // Builds the widgets first, then loads the values and fills the list, and connects the
    // selection signal last, when everything showSelected() reads is in place.
    OptionsDialog(QWidget* owner, Profile& profile)
        : DialogFrame(owner, "optionsdialog", "Options", 276, 146), profile_(profile) {
        addLabel(nullptr, "Option Name:", dialogRect(8, 6, 110, 9));
        list_ = new QListWidget(this);
        list_->setObjectName(QStringLiteral("1100"));
        list_->setGeometry(dialogRect(8, 16, 132, 88));
        list_->setSortingEnabled(true);
        addLabel(nullptr, "Option value:", dialogRect(148, 6, 120, 9));
        yes_ = addRadio("1102", "&YES", dialogRect(148, 16, 40, 12), false);
        no_ = addRadio("1103", "&NO", dialogRect(192, 16, 40, 12), false);
        // The edit takes the same place as the radio buttons; showSelected() makes only one kind
        // visible at a time.
        value_ = addEdit("1104", dialogRect(148, 16, 60, 12), "", kNumberLength + 1);
        // The pattern also admits an empty text and a lone "-", so that a number can be typed or
        // erased; keepShownValue() copes with both.
        value_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), value_));
        addLabel(nullptr, "Option Description:", dialogRect(148, 34, 120, 9));
        description_ = new QPlainTextEdit(this);
        description_->setObjectName(QStringLiteral("1101"));
        description_->setReadOnly(true);
        description_->setGeometry(dialogRect(148, 44, 120, 60));
        preprocessOnOpen_ = addCheckBox("1105", "&Preprocess files when they open", dialogRect(8, 110, 200, 12),
                                        profile.preprocessOnOpen());
        addOkCancel(83, 143, 126);

        for (std::size_t i = 0; i < kOptions.size(); ++i) {
            const Option& option = kOptions[i];
            // A flag is stored as 0 or 1, so both kinds share one array.
            values_[i] = option.isNumber() ? (profile.*option.getNumber)() : (profile.*option.getFlag)();
            auto* item = new QListWidgetItem(QString::fromLatin1(option.name));
            // Sorting separates row from table index: SymbolHashTableSize is index 2 but ends up
            // in row 8, the last. The index stored here leads back to the table.
            item->setData(Qt::UserRole, static_cast<int>(i));
            list_->addItem(item);
        }
        connect(list_, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
        list_->setCurrentRow(0);
        // Fills the widgets even if row 0 was already current and no signal came; a repeated call
        // just stores and reloads the same value.
        showSelected();
    }

    void accept() override {
        // The option on display has not been stored yet, as that otherwise happens only when the
        // selection changes.
        keepShownValue();
        for (std::size_t i = 0; i < kOptions.size(); ++i) {
            const Option& option = kOptions[i];
            // All numbers are checked before the first setter runs, so a refused value leaves the
            // profile untouched. The check also has to come before the cast to int below.
            if (option.isNumber() && (values_[i] < option.min || values_[i] > option.max)) {
                showError(format(kOptionRangeText, option.name, option.min, option.max), this);
                // Changing the row runs showSelected(), which puts the refused number into the
                // edit; if its row is already current, the edit still shows it.
                selectOption(i);
                selectForCorrection(*value_);
                return;
            }
        }
        bool allWritten = true;
        for (std::size_t i = 0; i < kOptions.size(); ++i) {
            const Option& option = kOptions[i];
            // The &= operator does not short-circuit, so the remaining setters still run after one
            // has failed.
            allWritten &= option.isNumber() ? (profile_.*option.setNumber)(static_cast<int>(values_[i]))
                                            : (profile_.*option.setFlag)(values_[i] != 0);
        }
        allWritten &= profile_.setPreprocessOnOpen(preprocessOnOpen_->isChecked());
        // The dialog stays open when written() returns false, with the entered values still in
        // place.
        if (written(allWritten, profile_.profileName()))
            DialogFrame::accept();
    }

private:
    /// The value of the option on display goes back into its slot; a number only when the edit
    /// holds one (an empty edit or a lone sign keeps the old value).
    void keepShownValue() {
        // Nothing is on display during the first call from the constructor, so there is nothing to
        // store.
        if (!shown_)
            return;
        if (!kOptions[*shown_].isNumber()) {
            values_[*shown_] = yes_->isChecked();
            return;
        }
        bool isNumber = false;
        // The conversion fails on "" and "-", leaving the slot as it was; "0" converts and is
        // stored, even where the range check will refuse it later.
        const long long number = value_->text().toLongLong(&isNumber);
        if (isNumber)
            values_[*shown_] = number;
    }

    // Swaps the displayed option: stores the old one, then loads the one now selected.
    void showSelected() {
        // This must come first, while shown_ and the widgets still belong to the previous option;
        // after the refill the new value would land in the old slot.
        keepShownValue();
        const QListWidgetItem* item = list_->currentItem();
        shown_.reset();
        if (!item) {
            description_->clear();
            yes_->hide();
            no_->hide();
            value_->hide();
            return;
        }
        const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toInt());
        const Option& option = kOptions[index];
        yes_->setVisible(!option.isNumber());
        no_->setVisible(!option.isNumber());
        value_->setVisible(option.isNumber());
        if (option.isNumber()) {
            value_->setText(QString::number(values_[index]));
        } else {
            // Exactly one of these two calls passes true: a stored 0 checks NO, anything else
            // checks YES.
            yes_->setChecked(values_[index] != 0);
            no_->setChecked(values_[index] == 0);
        }
        description_->setPlainText(QString::fromLatin1(option.description));
        // Set last, once the widgets hold this option's value, so that a later keepShownValue()
        // stores it under the right index.
        shown_ = index;
    }

    // Searches the rows for the stored table index, since the sorted row number differs from it.
    void selectOption(std::size_t index) {
        for (int row = 0; row < list_->count(); ++row)
            if (list_->item(row)->data(Qt::UserRole).toInt() == static_cast<int>(index))
                list_->setCurrentRow(row);
    }

    // Held by reference, so the profile must outlive the dialog; only accept() writes to it.
    Profile& profile_;
    QListWidget* list_;
    QRadioButton* yes_;
    QRadioButton* no_;
    QLineEdit* value_;
    QPlainTextEdit* description_;
    // Not an entry of kOptions: the box itself holds the choice until accept() writes it.
    QCheckBox* preprocessOnOpen_;
    // Indexed by table position, not by row. The type is wider than the setters' int, so a number
    // is compared with its range before it is narrowed.
    std::array<long long, kOptions.size()> values_{};
    std::optional<std::size_t> shown_; ///< the table index of the option on display
};

} // namespace

bool runOptions(QWidget* owner, Profile& profile) {
    OptionsDialog dialog(owner, profile);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace znl
