// The explanation is shown as the engine wrote it, in a fixed-pitch font so that its indentation
// reads as nesting; the places below it are the directives and the "at FILE:LINE" the text names.
#include "viewer/browser/why_line_dialog.h"

#include "platform/core/message_boxes.h"
#include "platform/gui/qt_text.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace znl {

// Keeps a reference to `explanation`, not a copy, so the caller's object must outlive the dialog:
// `choose` still reads its places after construction.
WhyLineDialog::WhyLineDialog(QWidget* owner, const LineExplanation& explanation)
    : QDialog(owner), explanation_(explanation), places_(new QListWidget(this)),
      goTo_(new QPushButton(QStringLiteral("&Go To"), this)) {
    setObjectName(QStringLiteral("whybox"));
    setWindowTitle(QStringLiteral("Why Is Line %1 %2")
                       .arg(explanation.line)
                       .arg(explanation.hidden ? QStringLiteral("Hidden") : QStringLiteral("Shown")));
    setSizeGripEnabled(true);

    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("520"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(toQString(explanation.text));
    places_->setObjectName(QStringLiteral("521"));
    // One item for each place, in order, so that a list row is also the index `choose` uses.
    for (const ExplainedPlace& place : explanation.places)
        places_->addItem(toQString(place.text));
    auto* placesLabel = new QLabel(QStringLiteral("&Places:"), this);
    placesLabel->setBuddy(places_);
    goTo_->setObjectName(QStringLiteral("522"));
    // Without this, Qt would make the button the default while it has the focus, and Enter would
    // no longer mean Close.
    goTo_->setAutoDefault(false);
    goTo_->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("1"));
    close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(goTo_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text, 3);
    layout->addWidget(placesLabel);
    layout->addWidget(places_, 1);
    layout->addLayout(buttons);
    // An explanation that names no places shows only its text and Close.
    const bool anyPlace = !explanation.places.empty();
    placesLabel->setVisible(anyPlace);
    places_->setVisible(anyPlace);
    goTo_->setVisible(anyPlace);

    // Wide enough for the longest line of the text, within reason.
    const QFontMetrics metrics(text->font());
    int widest = 0;
    for (const QString& line : text->toPlainText().split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // One more than the newlines for the last line, and one to spare: 9 newlines count as 11
    // lines.
    const int lines = static_cast<int>(std::count(explanation.text.begin(), explanation.text.end(), '\n')) + 2;
    // A widest line of 300 pixels asks for 360 and gets the minimum of 420; one of 1000 asks for
    // 1060 and is cut to 960. The height also allows for the list and buttons, or for the buttons
    // alone.
    resize(std::clamp(widest + 60, 420, 960), std::clamp(lines * metrics.lineSpacing() + (anyPlace ? 200 : 90), 200, 720));

    // Close accepts the dialog just as a choice does, so the dialog's result code does not tell
    // them apart; only `chosen` does.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(places_, &QListWidget::currentRowChanged, this, [this](int row) { goTo_->setEnabled(row >= 0); });
    connect(places_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { choose(places_->row(item)); });
    connect(goTo_, &QPushButton::clicked, this, [this] { choose(places_->currentRow()); });
    // Done after the connections, so that the row change enables Go To.
    if (anyPlace)
        places_->setCurrentRow(0);
}

// Row -1, which the list gives when nothing is current, is ignored and the dialog stays open.
void WhyLineDialog::choose(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= explanation_.places.size())
        return;
    const ExplainedPlace& place = explanation_.places[static_cast<std::size_t>(row)];
    // A place with a symbol becomes a request whose depth keeps its default of 0xFFFF, which
    // `placeOf` cuts to the path's length and so leads to the position's own file. A place without
    // one carries just its line.
    chosen_ = place.symbol ? WhyLineChoice{SymbolPlaceRequest{ConstSymbolRef::share(place.symbol), place.kind}, {}}
                           : WhyLineChoice{std::nullopt, RealLine{place.line}};
    accept();
}

// An empty result means either that the line could not be explained, which the user has then been
// told, or that the dialog closed without a choice.
std::optional<WhyLineChoice> explainInDialog(QWidget* owner, const PROCESSED_DOCUMENT& document, RealLine line) {
    std::string problem;
    const std::optional<LineExplanation> explanation = explainDocumentLine(document, line.number, problem);
    if (!explanation) {
        showError(problem, owner);
        return std::nullopt;
    }
    WhyLineDialog dialog(owner, *explanation);
    dialog.exec();
    // The choice is copied into the result before the dialog that owns it is destroyed.
    return dialog.chosen();
}

} // namespace znl
