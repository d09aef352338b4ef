// A system header opened, preprocessed with its includes and shown, as a user first sees it.
#include "tests/views/view_window_fixture.h"

#include <QDir>

#include <cstdlib>

namespace znl {
namespace {

using testing::ViewWindowTest;

/// Counts the pixels of `image` in `color`.
int pixelsIn(const QImage& image, QColor color) {
    // Visits each physical pixel, so the count grows with the square of the device pixel ratio.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

// Takes a real header through opening, preprocessing and painting, and asks only for a fair number
// of pixels in each colour, since its exact text depends on the system.
TEST_F(ViewWindowTest, StdioShowsItsIncludedAndHiddenLines) {
    const std::string path = "/usr/include/stdio.h";
    window.resize(900, 700);
    WindowDocumentView* file = window.files->add(WindowDocumentView::openDocumentFile(path, false));
    ASSERT_NE(file, nullptr);
    window.view->resize(900, 700);
    window.show();
    // The settings have to be in place before the run, which reads the header's own includes from
    // the listed directories.
    runner.settings.processIncludedFiles = true;
    runner.settings.processSystemIncludedFiles = true;
    runner.settings.expressionMode = ExpressionMode::Full;
    runner.settings.includeDirectories = "/usr/include;/usr/include/x86_64-linux-gnu;/usr/lib/gcc/x86_64-linux-gnu/12/include";
    ASSERT_TRUE(file->preprocess(nullptr));
    file->setHighlightComments(true);
    file->goToLine(30, DocumentView::kScrollIntoView);
    QApplication::processEvents();

    const QImage whole = window.grab().toImage();
    if (const char* saveTo = std::getenv("ZNL_SAVE_GRABS"))
        whole.save(QDir(saveTo).filePath("stdio_view.png"));
    const QImage text = grabText();
    EXPECT_GT(pixelsIn(text, styleColor(ViewStyle::Color::NormalText)), 100);
    EXPECT_GT(pixelsIn(text, styleColor(ViewStyle::Color::CommentText)), 100) << "its licence comment";
    EXPECT_GT(pixelsIn(grabNumbers(), styleColor(ViewStyle::Color::NormalLineNumber)), 100);
    // The message reads the first box shown; GoogleTest evaluates it only on failure, when there
    // is one.
    EXPECT_TRUE(ui.boxes.empty()) << ui.shownTexts().front();
    EXPECT_EQ(runner.questions, 0) << "full mode reads the C library's conditions";
}

} // namespace
} // namespace znl
