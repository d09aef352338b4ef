// The about box "AboutBox": a product text, and a second text about the author that the dialog
// shows when it is expanded to its full width.
#include "regex/about_box.h"

#include "platform/gui/dialog_units.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace znl::regex {

namespace {

// Shows a modal dialog of fixed size holding two texts side by side, the right one lying beyond
// the window's edge until the box is expanded. The constructor places the controls, and the first
// box also takes the measures; open must then set the size before exec runs. The author button
// widens the box, and nothing in it narrows it again. Done ends it with 1 and Escape with 2, which
// showAboutBox returns.
constexpr const char* kProductText =
    "Zanola\n"
    "Regular expression library ZNLRE 2.16\n"
    "\n"
    "Finds text in C and C++ source by regular expressions: characters and classes, "
    "repetitions, anchors at line and word ends, and up to nine subexpressions that a "
    "replacement text can refer to. The viewer searches and replaces with it, and the "
    "grep engine searches files with it.";

constexpr const char* kAuthorText =
    "About the author\n"
    "\n"
    "Zanola and its libraries were written by a programmer who wanted to read C and C++ "
    "source the way the compiler reads it: with the lines that the preprocessor leaves out "
    "set apart from those it keeps, and with a search that speaks the language of regular "
    "expressions.\n"
    "\n"
    "Comments and reports are welcome.";

/// Kept from the first opening after the library was loaded, as the dialog measures itself once.
struct Measures {
    bool taken = false;
    int fullWidth = 0;
    int fullHeight = 0;
    int collapsedWidth = 0;
};

Measures& measures() {
    static Measures kept;
    return kept;
}

class AboutBox : public QDialog {
public:
    explicit AboutBox(QWidget* parent) : QDialog(parent) {
        setObjectName("AboutBox");
        setWindowTitle("About Zanola");
        setFont(QFont("MS Sans Serif", 8));
        // The positions below are in dialog units derived from the font, so the font must be set
        // before this line.
        const DialogUnits units(font());

        product_ = addText("1000", kProductText, units.rect(5, 6, 158, 96));
        auto* doneButton = addButton("1", "&Done", units.rect(9, 107, 53, 14));
        author_ = addButton("100", "&About The Author >>>", units.rect(74, 107, 84, 14));
        authorText_ = addText("2000", kAuthorText, units.rect(174, 6, 179, 115));
        doneButton->setDefault(true);
        connect(doneButton, &QPushButton::clicked, this, [this] { done(1); });
        connect(author_, &QPushButton::clicked, this, [this] { applySize(true); });

        Measures& kept = measures();
        if (!kept.taken) {
            // 359 is the author text's left edge 174 plus its width 179 and a margin of 6.
            kept.fullWidth = units.x(359);
            kept.fullHeight = units.y(127);
            // The full width less what lies from the author text's left edge to the right edge.
            kept.collapsedWidth = authorText_->x();
            kept.taken = true;
        }
    }

    void open(bool expanded) {
        product_->setFocus();
        product_->moveCursor(QTextCursor::Start);
        applySize(expanded);
    }

    /// The cancel command (Escape) closes the dialog as the Windows one did, with IDCANCEL.
    void reject() override { done(2); }

private:
    QPlainTextEdit* product_;
    QPushButton* author_;
    QPlainTextEdit* authorText_;

    template <class Control> Control* addControl(const char* number, const char* text, const QRect& place) {
        // The dialog is the Qt parent and deletes the control, so the pointers kept in the members
        // own nothing.
        auto* control = new Control(QString::fromLatin1(text), this);
        control->setObjectName(number);
        control->setGeometry(place);
        return control;
    }

    QPlainTextEdit* addText(const char* number, const char* text, const QRect& place) {
        auto* edit = addControl<QPlainTextEdit>(number, text, place);
        edit->setReadOnly(true);
        return edit;
    }

    QPushButton* addButton(const char* number, const char* text, const QRect& place) {
        auto* button = addControl<QPushButton>(number, text, place);
        // Qt makes push buttons in a dialog auto-default, which lets a focused one take over as
        // default; with that off, Done stays the default.
        button->setAutoDefault(false);
        return button;
    }

    void applySize(bool expanded) {
        const Measures& kept = measures();
        setFixedSize(expanded ? kept.fullWidth : kept.collapsedWidth, kept.fullHeight);
        // Centring uses rect(), so the new size must be set first; without a screen the position
        // stays as it is.
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        author_->setEnabled(!expanded);
    }
};

} // namespace

int showAboutBox(void* parent, bool startExpanded) {
    // Qt widgets need a QApplication. No application object, or one without widget support, gives
    // -1, which differs from both closing results.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return -1;
    // The cast is right only if the void pointer was made from a QWidget*; a pointer to another
    // base of the same object could hold a different address.
    AboutBox box(static_cast<QWidget*>(parent));
    box.open(startExpanded);
    return box.exec();
}

} // namespace znl::regex
