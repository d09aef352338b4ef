// The about box offscreen: its controls, collapsed and expanded widths, and how it closes.
#include "regex/library.h"

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class AboutBox : public ::testing::Test {
protected:
    /// Opens the box through the flat face and runs `inspect` on it once it shows; the result is
    /// the dialog's.
    static int openAndInspect(int expanded, const std::function<void(QDialog&)>& inspect) {
        QTimer::singleShot(0, [inspect] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no modal dialog is showing";
                return;
            }
            inspect(*box);
            if (box->isVisible())
                box->done(99); // the inspection failed before closing it
        });
        return REAbout(nullptr, expanded);
    }
};

TEST_F(AboutBox, OpensCollapsedAndExpandsOnce) {
    int collapsedWidth = 0;
    const int result = openAndInspect(0, [&](QDialog& box) {
        EXPECT_EQ(box.objectName(), "AboutBox");
        EXPECT_EQ(box.windowTitle(), "About Zanola");
        auto* author = box.findChild<QPushButton*>("100");
        auto* done = box.findChild<QPushButton*>("1");
        auto* product = box.findChild<QPlainTextEdit*>("1000");
        auto* authorText = box.findChild<QPlainTextEdit*>("2000");
        ASSERT_TRUE(author && done && product && authorText);
        EXPECT_EQ(author->text(), "&About The Author >>>");
        EXPECT_EQ(done->text(), "&Done");
        EXPECT_TRUE(product->isReadOnly());
        EXPECT_FALSE(product->toPlainText().isEmpty());
        EXPECT_FALSE(authorText->toPlainText().isEmpty());
        EXPECT_EQ(product->textCursor().position(), 0);

        collapsedWidth = box.width();
        EXPECT_EQ(collapsedWidth, authorText->x()); // the author text lies just beyond the right edge
        EXPECT_TRUE(author->isEnabled());
        QTest::mouseClick(author, Qt::LeftButton);
        EXPECT_GT(box.width(), authorText->geometry().right());
        EXPECT_FALSE(author->isEnabled());
        QTest::mouseClick(done, Qt::LeftButton);
    });
    EXPECT_EQ(result, 1);

    int expandedWidth = 0;
    const int cancelled = openAndInspect(1, [&](QDialog& box) {
        expandedWidth = box.width();
        auto* author = box.findChild<QPushButton*>("100");
        ASSERT_NE(author, nullptr);
        EXPECT_FALSE(author->isEnabled());
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_EQ(cancelled, 2);
    EXPECT_GT(expandedWidth, collapsedWidth);

    // Later openings keep the measures of the first one.
    openAndInspect(0, [&](QDialog& box) {
        EXPECT_EQ(box.width(), collapsedWidth);
        box.reject();
    });
}

} // namespace
