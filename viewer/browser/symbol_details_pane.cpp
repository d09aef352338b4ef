// The details pane: a grid that keeps the value beside the display text as the window grows.
#include "viewer/browser/symbol_details_pane.h"

#include "platform/gui/qt_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace znl {

namespace {

QLabel* namedLabel(QWidget* parent, const char* number) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(number));
    label->setTextFormat(Qt::PlainText); // a body such as "<b>" is no markup
    return label;
}

} // namespace

// The child widgets are parented to the pane, so Qt deletes them with it. The signal handlers read
// `facts_` and `chosen_` only when they run, so both may be set or replaced after construction.
SymbolDetailsPane::SymbolDetailsPane(QWidget* parent)
    : QWidget(parent),
      display_(namedLabel(this, "503")),
      value_(namedLabel(this, "501")),
      body_(namedLabel(this, "504")),
      chain_(new QListWidget(this)),
      decimal_(new QRadioButton(QStringLiteral("&DEC"), this)),
      hexadecimal_(new QRadioButton(QStringLiteral("&HEX"), this)) {
    chain_->setObjectName(QStringLiteral("508"));
    decimal_->setObjectName(QStringLiteral("506"));
    hexadecimal_->setObjectName(QStringLiteral("505"));
    // The two radio buttons share a parent, so Qt keeps them exclusive: checking one base clears
    // the other.
    decimal_->setChecked(true);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the lowest 32-bit value, the longest decimal text, so the column need not widen as
    // values change.
    value_->setMinimumWidth(value_->fontMetrics().horizontalAdvance(QStringLiteral("-2147483648")));
    body_->setWordWrap(true);
    body_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body_->setMinimumHeight(2 * body_->fontMetrics().lineSpacing());
    body_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    display_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chain_->setMinimumHeight(3 * chain_->fontMetrics().lineSpacing());

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(display_, 0, 0);
    grid->addWidget(value_, 0, 1);
    auto* bases = new QHBoxLayout;
    bases->addStretch();
    bases->addWidget(decimal_);
    bases->addWidget(hexadecimal_);
    grid->addLayout(bases, 1, 0, 1, 2);
    grid->addWidget(body_, 2, 0, 1, 2);
    grid->addWidget(chain_, 3, 0, 1, 2);
    // Extra width goes to the display text; extra height is split evenly between the body and the
    // chain.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(3, 1);

    // Fires both when hexadecimal is checked and when decimal takes over, so one connection serves
    // both buttons.
    connect(hexadecimal_, &QRadioButton::toggled, this, [this] { showValue(); });
    connect(chain_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Rows match indexes into `facts_->chain`, because `show` adds one item for each chain
        // element in the same order.
        const int row = chain_->row(item);
        if (chosen_ && facts_ && row >= 0 && row < static_cast<int>(facts_->chain.size()))
            chosen_(facts_->chain[static_cast<std::size_t>(row)]);
    });
}

// Keeps its own copy of the facts, since a change of base or a double-click reads them later. The
// name hides `QWidget::show()`, and this method leaves the pane's visibility alone.
void SymbolDetailsPane::show(const std::optional<SymbolFacts>& facts) {
    facts_ = facts;
    display_->setText(facts ? fromWindows1252(facts->displayText) : QString());
    body_->setText(facts ? fromWindows1252(facts->body) : QString());
    chain_->clear();
    if (facts)
        for (const ChainItem& item : facts->chain)
            chain_->addItem(toQString(chainItemText(item)));
    showValue();
}

void SymbolDetailsPane::showValue() {
    if (facts_ && facts_->value)
        value_->setText(QString::fromStdString(valueText(*facts_->value, facts_->valueUnsigned, hexadecimal_->isChecked())));
    else
        value_->clear();
}

} // namespace znl
