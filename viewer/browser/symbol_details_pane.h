// The symbol details that the Browse Symbol dialog and the symbol box share: display text, value
// in decimal or hexadecimal, body text and the include chain of the definition.
#pragma once

#include "viewer/browser/symbol_facts.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QRadioButton;

namespace znl {

/// Controls 503 (display text), 501 (value), 504 (body), 508 (chain), 506 "&DEC" and 505 "&HEX".
class SymbolDetailsPane : public QWidget {
public:
    explicit SymbolDetailsPane(QWidget* parent);

    /// Shows `facts`; none clears the pane.
    void show(const std::optional<SymbolFacts>& facts);
    /// Called with the chain item the user double-clicked.
    void onChainItemChosen(std::function<void(const ChainItem&)> chosen) { chosen_ = std::move(chosen); }

private:
    void showValue();

    QLabel* display_;
    QLabel* value_;
    QLabel* body_;
    QListWidget* chain_;
    QRadioButton* decimal_;
    QRadioButton* hexadecimal_;
    std::optional<SymbolFacts> facts_;
    std::function<void(const ChainItem&)> chosen_;
};

} // namespace znl
