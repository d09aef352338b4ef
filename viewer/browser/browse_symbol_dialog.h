// The Browse Symbol dialog: the symbols of a document's table by name, each record's details, the
// record in force at a line, and going to a definition or undefinition.
#pragma once

#include "viewer/browser/symbol_places.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace znl {

class PROCESSED_DOCUMENT;
class SymbolDetailsPane;

inline constexpr const char* kBrowseSymbolCaption = "Browse Symbol";

/// Controls by object name: 502 the name edit, 500 the sorted name list, 513 "&Find",
/// 514 "Fill &List", 509 "&At Line #" with the line edit 510, 511 "&Go To Definition",
/// 512 "Go To &Undefinition", 515 "&Why Hidden" (or "&Why Shown"), 1 OK, 2 Cancel, and the details
/// pane (503-508).
///
/// The table must outlive the dialog; the dialog is modal, so no run can replace it meanwhile.
class BrowseSymbolDialog : public QDialog {
public:
    /// `line` is the top-level line the lookups "&At Line #" start from; a `name` (the word the
    /// user pointed at; may be empty) checks it and is looked for at once. `document` (may be null)
    /// is the table's document, whose current line `line` is: "&Why Hidden" explains that line, and
    /// a place chosen in its explanation becomes the dialog's chosen place.
    BrowseSymbolDialog(QWidget* owner, const SYMBOL_TABLE& table, RealLine line,
                       const std::optional<std::string>& name, const PROCESSED_DOCUMENT* document = nullptr);

    /// The place the user chose to go to before the dialog closed, or none.
    const std::optional<SymbolPlaceRequest>& chosenPlace() const { return chosen_; }
    /// Without a chosen place, the line of the document chosen in the explanation of
    /// "&Why Hidden" (none: not chosen).
    RealLine chosenLine() const { return chosenLine_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fillList();
    void fillListButton();
    void find();
    void nameEdited(const QString& text);
    void selectionChanged();
    void showSelected();
    /// The record the selected item stands for, or null.
    const SYMBOL* selectedRecord() const;
    /// How many items above `row` carry its name (-1: none selected gives 0).
    int sameNamesAbove(int row) const;
    void lineEdited(const QString& text);
    void choose(SymbolPlaceRequest request);
    void setDefaultButton(QPushButton* button);

    const SYMBOL_TABLE& table_;
    /// The line of the lookups "&At Line #", as the user typed it.
    std::uint32_t line_;
    const PROCESSED_DOCUMENT* document_;
    /// The document's current line, which "&Why Hidden" explains whatever 510 says.
    RealLine currentLine_;
    const SYMBOL* shown_ = nullptr;
    bool listFilled_ = false;
    bool nameHasFocus_ = false;
    /// Set while the dialog selects an item for what the user typed, which the edit keeps.
    bool typing_ = false;
    qsizetype previousLength_ = 0;
    bool minimumTaken_ = false;
    std::optional<SymbolPlaceRequest> chosen_;
    RealLine chosenLine_;

    QLineEdit* name_;
    QListWidget* list_;
    QPushButton* find_;
    QPushButton* fillList_;
    QCheckBox* atLine_;
    QLineEdit* lineEdit_;
    QPushButton* goToDefinition_;
    QPushButton* goToUndefinition_;
    QPushButton* why_;
    QPushButton* ok_;
    SymbolDetailsPane* details_;
};

} // namespace znl
