// The about box.
#include "viewer/bars/about_box.h"

#include "regex/library.h"
#include "viewer/bars/icons.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace znl {

namespace {

/// The small picture beside the product texts: single clicks do nothing, a double-click opens the
/// regular-expression library's own about box.
class LibraryAboutButton : public QToolButton {
public:
    // Takes no focus, so the keyboard cannot trigger it; the mouse handlers below decide what it
    // reacts to.
    explicit LibraryAboutButton(QWidget* parent) : QToolButton(parent) {
        setObjectName("1111");
        setIcon(projectIcon("zanola"));
        setIconSize(QSize(48, 48));
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Neither press nor release reaches QToolButton, so the button does not sink and emits no
    // clicked signal.
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    // window() is the about box that holds the button, so the library's box gets it as parent.
    void mouseDoubleClickEvent(QMouseEvent*) override { REAbout(window(), 1); }
};

// The labels are made without a parent; once the grid belongs to the dialog's layout, the dialog
// owns and deletes them. The id goes to the value label, not to the caption.
QLabel* addField(QGridLayout* grid, int row, const char* caption, const char* id, const std::string& text) {
    grid->addWidget(new QLabel(caption), row, 0);
    auto* value = new QLabel(QString::fromStdString(text));
    value->setObjectName(id);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, 1);
    return value;
}

} // namespace

// A modified, preprocessed document in complete view gives "Modified Complete Preprocessed File:".
// showComplete has no effect unless the document is preprocessed.
std::string aboutStateText(const AboutFacts& facts) {
    if (!facts.document)
        return "No File.";
    std::string text;
    if (facts.modified)
        text += "Modified ";
    if (facts.preprocessed) {
        if (facts.showComplete)
            text += "Complete ";
        text += "Preprocessed ";
    }
    return text + "File:";
}

void showAboutBox(QWidget* parent, const AboutFacts& facts) {
    // The box lives on the stack and exec blocks until it is closed, so facts has to stay valid
    // just for this call. The widgets and layouts on the heap end up owned by the box and go with
    // it.
    QDialog box(parent);
    box.setObjectName(kAboutBoxName);
    box.setWindowTitle("About");
    auto* layout = new QVBoxLayout(&box);

    auto* product = new QHBoxLayout;
    product->addWidget(new LibraryAboutButton(&box));
    auto* texts = new QLabel("<b>Zanola</b> " ZNL_VERSION_TEXT
                             "<br>A viewer for C and C++ source that shows the lines the compiler sees.");
    texts->setTextFormat(Qt::RichText);
    product->addWidget(texts, 1);
    layout->addLayout(product);

    auto* grid = new QGridLayout;
    int row = 0;
    const bool document = facts.document;
    auto* state = new QLabel(QString::fromStdString(aboutStateText(facts)));
    state->setObjectName("101");
    // State and position share row 0, so the row number advances with the second of them.
    grid->addWidget(state, row, 0);
    auto* position = new QLabel(document ? QStringLiteral("%1/%2").arg(facts.currentFile).arg(facts.fileCount) : QString());
    position->setObjectName("102");
    grid->addWidget(position, row++, 1);
    addField(grid, row++, "Path:", "103", document ? facts.path : std::string());
    addField(grid, row++, "Lines:", "104", std::to_string(document ? facts.lineCount : 0));
    addField(grid, row++, "Working Directory:", "105", facts.workingDirectory);
    // An empty name is replaced by a readable placeholder here and for the profile file, so the
    // field does not look unfilled.
    addField(grid, row++, "Preinclude File:", "106", facts.preincludeFile.empty() ? "<not used>" : facts.preincludeFile);
    addField(grid, row++, "Compiler:", "107", facts.compilerName);
    addField(grid, row++, "Profile File:", "108", facts.profileFile.empty() ? "<system ini>" : facts.profileFile);
    layout->addLayout(grid);

    const char* boxes[] = {"Preincluded File", "Included User Files", "Included System Files"};
    auto* flags = new QHBoxLayout;
    // Bit n of runFlags belongs to caption n: flags of 5, binary 101, check the first and third
    // boxes. The object names run from 120 to 122. Without results the boxes are disabled and
    // unchecked, whatever the flags hold.
    for (unsigned bit = 0; bit < 3; ++bit) {
        auto* check = new QCheckBox(boxes[bit], &box);
        check->setObjectName(QString::number(120 + bit));
        check->setEnabled(facts.results);
        check->setChecked(facts.results && (facts.runFlags >> bit & 1));
        // Mouse events pass through the box, so a click cannot toggle what is meant as a display,
        // while an enabled box keeps its normal look.
        check->setAttribute(Qt::WA_TransparentForMouseEvents);
        flags->addWidget(check);
    }
    layout->addLayout(flags);
    auto* symbols = new QLabel(facts.results ? QStringLiteral("Number of Symbols: %1").arg(facts.symbolCount) : QString());
    symbols->setObjectName("123");
    layout->addWidget(symbols);
    auto* includeCaption = new QLabel("Include Path:");
    includeCaption->setObjectName("124");
    layout->addWidget(includeCaption);
    auto* includes = new QListWidget(&box);
    includes->setObjectName("125");
    const bool haveIncludes = facts.results && !facts.includes.empty();
    includes->setEnabled(haveIncludes);
    includeCaption->setEnabled(haveIncludes);
    // Lists the entries last to first, with their original indexes: three entries appear as 2, 1,
    // 0. The test comes before the decrement, so the unsigned index stops correctly after 0.
    if (haveIncludes)
        for (std::size_t i = facts.includes.size(); i-- > 0;)
            includes->addItem(QStringLiteral("<%1> %2").arg(i).arg(QString::fromStdString(facts.includes[i])));
    // Has to follow the filling, since the height comes from the first row: rows of 18 pixels give
    // 108, room for six. An empty list reports no row height and gets 80.
    includes->setMaximumHeight(includes->sizeHintForRow(0) > 0 ? includes->sizeHintForRow(0) * 6 : 80);
    layout->addWidget(includes);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.exec();
}

} // namespace znl
