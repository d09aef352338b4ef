// The about box of the grep library: its icon, product title, version and credits.
#include "grep/grep_about.h"

#include "grep/grep_icon.h"
#include "platform/gui/dialog_units.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace znl::grep {

namespace {

constexpr const char* kTitleText = "ZNL Grep";
constexpr const char* kVersionText = "Grep engine library ZNLREG 2.16";
constexpr const char* kCreditText = "Searches the files of directory trees for lines that match a pattern, "
                                    "with the regular expression library ZNLRE. Part of Zanola.";

// Each button ends the box through done() with its own number, which exec() then returns.
class GrepAbout : public QDialog {
public:
    explicit GrepAbout(QWidget* parent) : QDialog(parent) {
        setObjectName("GrepAbout");
        setWindowTitle("About");
        setFont(QFont("MS Sans Serif", 8));
        // Built after setFont, since the units are taken from the dialog's current font and all
        // the geometry below is scaled by them.
        const DialogUnits units(font());

        auto* icon = new QLabel(this);
        icon->setPixmap(grepIcon().pixmap(32, 32));
        icon->setGeometry(units.rect(8, 8, 20, 20));
        addText(kTitleText, units.rect(36, 8, 120, 10))->setStyleSheet("font-weight: bold");
        addText(kVersionText, units.rect(36, 20, 120, 10));
        addText(kCreditText, units.rect(8, 36, 148, 34))->setWordWrap(true);

        // The buttons span units 20 to 70 and 94 to 144, leaving 20 units free on either side of
        // the 164 wide box.
        auto* doneButton = addButton(kAboutDone, "&Done", units.rect(20, 76, 50, 14));
        addButton(kAboutZanola, "&About Zanola", units.rect(94, 76, 50, 14));
        doneButton->setDefault(true);
        doneButton->setFocus();
        setFixedSize(units.x(164), units.y(96));
    }

    /// Escape ends the box as "&Done" does.
    void reject() override { done(kAboutDone); }

private:
    QLabel* addText(const char* text, const QRect& place) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setGeometry(place);
        return label;
    }

    // The number serves both as object name and as the dialog's result. The button belongs to the
    // dialog, which deletes it.
    QPushButton* addButton(int number, const char* text, const QRect& place) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::number(number));
        button->setGeometry(place);
        connect(button, &QPushButton::clicked, this, [this, number] { done(number); });
        return button;
    }
};

} // namespace

// Blocks until the box ends. Escape arrives as kAboutDone through the reject() override; QDialog's
// own would give 0, which is neither button's number.
int showGrepAbout(QWidget* parent) {
    GrepAbout box(parent);
    return box.exec();
}

} // namespace znl::grep
