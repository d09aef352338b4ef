// The Text Colors dialog's live sample and the colour command: what the sample shows, how a
// chosen colour reaches its pixels at once, and every view's after OK.
#include "tests/support/gui/dialog_controls.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/views/view_window_fixture.h"
#include "preprocess/blocks.h"
#include "viewer/views/text_colors_dialog.h"

#include <QComboBox>
#include <QTest>

namespace znl {
namespace {

using testing::click;
using testing::control;
using testing::ModalDriver;
using testing::shows;
using testing::ViewWindowTest;
using C = ViewStyle::Color;

// Finds the sample by its object name. With no view to return in its place, a missing one ends the
// whole test program after the failure is recorded.
ViewWindowBase& sampleOf(QWidget& dialog) {
    auto* sample = dialog.findChild<ViewWindowBase*>(QString::fromLatin1(kSampleViewName));
    if (!sample) {
        ADD_FAILURE() << "no sample view";
        std::abort();
    }
    return *sample;
}

// The image is in physical pixels and carries its device pixel ratio, which shows uses to convert
// the logical rectangles it is given.
QImage grabPane(ViewWindowBase& view) { return view.textWindow().viewport()->grab().toImage(); }

/// A row of the view's text pane beyond the end of `line`'s text, in the pane's pixels.
QRect rowEnd(ViewWindowBase& view, int line) {
    // The strip is 10 pixels wide, near the right edge, and leaves out one pixel row at the top
    // and bottom. With a line height of 16, the first visible line gives y 1 and height 14, clear
    // of its neighbours.
    const int height = view.lineHeightPixels();
    const int width = view.textWindow().viewport()->width();
    return {width - 12, (line - view.firstVisibleLine()) * height + 1, 10, height - 2};
}

class TextColorsSample : public ViewWindowTest {
protected:
    ModalDriver driver;
};

TEST_F(TextColorsSample, WithoutAPreprocessedDocumentTheSampleShowsEveryStateAndFollowsEachChoice) {
    ViewStyle edited;
    driver.then([](QWidget& dialog) {
        ViewWindowBase& sample = sampleOf(dialog);
        ASSERT_NE(sample.document(), nullptr);
        EXPECT_EQ(sample.lineCount(), 13);
        EXPECT_TRUE(sample.showLineNumbers());
        EXPECT_TRUE(sample.showNestings());
        VIEWED_DOCUMENT& document = sample.document()->document();
        EXPECT_TRUE(document.isLineHidden(7)) << "A is not defined";
        EXPECT_FALSE(document.isLineHidden(9));
        EXPECT_TRUE(document.highlightComments());
        // The call returns the number of cells and points this at them; only the number matters
        // here.
        const NestingCell* cells = nullptr;
        EXPECT_EQ(document.nestingCells(5, &cells), 2) << "two levels of braces";
        EXPECT_GT(sample.mapTo(&dialog, QPoint(0, 0)).y(), dialog.findChild<QWidget*>("806")->geometry().bottom())
            << "below the colour controls";

        // Checked before the change as well, so the red found later can only come from the choice
        // made in between.
        EXPECT_FALSE(shows(grabPane(sample), rowEnd(sample, 1), QColor(255, 0, 0)));
        control<QComboBox>(dialog, "805").setCurrentIndex(4); // Background Color
        click(dialog, "809");
        // 838 is 820 + 9*2, full red with no green or blue.
        click(dialog, "838"); // 255,0,0
        // Lets the pending repaints happen before the pane is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(shows(grabPane(sample), rowEnd(sample, 1), QColor(255, 0, 0))) << "at once";
        EXPECT_FALSE(shows(grabPane(sample), rowEnd(sample, 7), QColor(255, 0, 0))) << "hidden lines keep theirs";

        const QSize before = sample.size();
        dialog.resize(dialog.size() + QSize(40, 60));
        EXPECT_EQ(sample.size(), before + QSize(40, 60)) << "the sample takes what the dialog grows by";
        // Asking for less than the minimum size must leave the dialog at its minimum.
        dialog.resize(dialog.minimumSize() - QSize(10, 10));
        EXPECT_EQ(dialog.size(), dialog.minimumSize());
        click(dialog, "2");
    });
    EXPECT_FALSE(runTextColors(nullptr, edited, nullptr, profile()));
}

TEST_F(TextColorsSample, OKStoresTheColoursAndEveryViewRepaintsWithThem) {
    // Has to come before the view is shown, since the stored colours reach a view when it
    // measures.
    storeDistinctColours();
    WindowDocumentView* file = show("int a;\n#if 0\nint b;\n#endif\n{\n}\n");
    ASSERT_TRUE(file->preprocess(nullptr));
    // Places the caret so that the last check can tell whether the dialog's own view moved it.
    file->goToLine(3, DocumentView::kCaretOnly);
    QApplication::processEvents();
    const QColor chosen(128, 0, 255);
    // The text starts as 0, 0, 255. Its red is 128 away from the chosen colour's, far beyond the
    // tolerance of 24 in shows, so the old colour cannot pass for the new one.
    ASSERT_FALSE(shows(grabText(), cell(1, 1), chosen));

    driver.then([&](QWidget& dialog) {
        ViewWindowBase& sample = sampleOf(dialog);
        ASSERT_NE(sample.document(), nullptr);
        EXPECT_NE(sample.document(), file) << "a view of the dialog's own";
        EXPECT_EQ(&sample.document()->document(), &file->document()) << "on the preprocessed document";
        click(dialog, "831"); // 128,0,255 for the normal text
        QApplication::processEvents();
        EXPECT_TRUE(shows(grabPane(sample), QRect(0, (1 - sample.firstVisibleLine()) * sample.lineHeightPixels(),
                                                  3 * sample.charWidthPixels(), sample.lineHeightPixels()),
                          chosen));
        // Cancels after the sample has already changed, so neither the file's view nor the profile
        // may have taken the colour.
        click(dialog, "2");
    });
    chooseTextColours(nullptr, file);
    QApplication::processEvents();
    EXPECT_FALSE(shows(grabText(), cell(1, 1), chosen)) << "Cancel";
    EXPECT_EQ(profile().normalText(), rgb(0, 0, 255));

    driver.then([](QWidget& dialog) {
        click(dialog, "831");
        click(dialog, "1");
    });
    // Unlike the bare dialog, this command also saves the style after OK and has the open views
    // take it up.
    chooseTextColours(nullptr, file);
    QApplication::processEvents();
    EXPECT_TRUE(shows(grabText(), cell(1, 1), chosen));
    EXPECT_TRUE(shows(grabText(), cell(3, 1), styleColor(C::HiddenText))) << "the other colours stay";
    EXPECT_EQ(profile().normalText(), rgb(128, 0, 255));
    EXPECT_EQ(file->currentLine(), 3) << "the sample's view leaves the file's alone";
}

} // namespace
} // namespace znl
