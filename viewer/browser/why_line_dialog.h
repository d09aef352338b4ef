// The "Why Is Line %u Hidden" dialog: the explanation of one line, and the definitions and
// undefinitions it names, each of which opens like Go To Definition.
#pragma once

#include "preprocess/line_explanation.h"
#include "viewer/browser/symbol_places.h"

#include <QDialog>

#include <optional>

class QListWidget;
class QPushButton;

namespace znl {

/// Where the user chose to go from an explanation.
struct WhyLineChoice {
    /// A definition or undefinition, to go to as Go To Definition goes;
    std::optional<SymbolPlaceRequest> place;
    /// or else this line of the explained document (a branch directive); none without one.
    RealLine line;
};

/// Object name "whybox"; controls by object name: 520 the explanation (read-only text), 521 the
/// places it names, 522 "&Go To" (the selected place; a double-click on one does the same), 1 Close.
///
/// The explanation's table must outlive the dialog; the dialog is modal, so no run can replace it
/// meanwhile.
class WhyLineDialog : public QDialog {
public:
    WhyLineDialog(QWidget* owner, const LineExplanation& explanation);

    /// The place the user chose to go to before the dialog closed, or none.
    const std::optional<WhyLineChoice>& chosen() const { return chosen_; }

private:
    void choose(int row);

    const LineExplanation& explanation_;
    std::optional<WhyLineChoice> chosen_;
    QListWidget* places_;
    QPushButton* goTo_;
};

/// Explains `line` of `document` in a `WhyLineDialog` owned by `owner`, or shows why it cannot;
/// the place the user chose, if any.
std::optional<WhyLineChoice> explainInDialog(QWidget* owner, const PROCESSED_DOCUMENT& document, RealLine line);

} // namespace znl
