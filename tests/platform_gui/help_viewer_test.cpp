// The user guide: opened through the desktop's URL handler at its topics, and every topic there.
#include "platform/gui/help_viewer.h"

#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QObject>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

namespace znl {
namespace {

using testing::ScriptedUi;
using testing::TempDir;

/// Stands in for the desktop's browser while it lives.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The handler is called by slot name through the meta-object, so "open" must match the slot
    // below and the class needs Q_OBJECT. Only the "file" scheme is caught.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Without this, Qt would keep a handler for an object that is gone, and the test that needs no
    // handler would not reach the window.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

/// The directory of the test program, where the build puts the guide as beside the viewer.
std::string buildHome() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string(); }

// The contents topic must give the plain file URL, since it is compared with one that has no
// fragment; the other two differ by their fragment.
TEST(HelpViewer, OpensTheGuideInTheHomeDirectoryAtEachTopic) {
    UrlCatcher catcher;
    ScriptedUi ui;
    const std::string guide = buildHome() + "/help/index.html";
    for (const char* topic : {kHelpContents, kHelpOverview, kHelpRegularExpression})
        EXPECT_TRUE(openHelp(buildHome(), topic, nullptr));
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0], QUrl::fromLocalFile(QString::fromStdString(guide)));
    EXPECT_EQ(catcher.opened[1].fragment(), "overview");
    EXPECT_EQ(catcher.opened[2].fragment(), "regular-expressions");
    EXPECT_TRUE(ui.boxes.empty());
}

// Every id in the page is collected first, so a link may point forward as well as back. Only links
// within the page, those starting with "#", are checked.
TEST(HelpViewer, EveryLinkOfTheGuideFindsItsTopic) {
    const QString text = QString::fromStdString(TempDir::read(buildHome() + "/help/index.html"));
    QStringList ids;
    for (const auto& match : QRegularExpression(QStringLiteral("id=\"([^\"]+)\"")).globalMatch(text))
        ids.push_back(match.captured(1));
    for (const char* topic : {kHelpOverview, kHelpRegularExpression})
        EXPECT_TRUE(ids.contains(QString::fromLatin1(topic))) << topic;
    int links = 0;
    for (const auto& match : QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(text)) {
        EXPECT_TRUE(ids.contains(match.captured(1))) << qPrintable(match.captured(1));
        ++links;
    }
    // A lower bound, so that a pattern that matches nothing cannot let the loop above pass without
    // checking a link.
    EXPECT_GE(links, 8);
}

// No UrlCatcher lives here, so the "file" URL has no handler and openHelp must fall back to its
// own window.
TEST(HelpViewer, WithoutADesktopProgramForHtmlTheGuideShowsInAWindowOfItsOwn) {
    // The offscreen platform, like a desktop without an opener, has nothing to show a URL with.
    ScriptedUi ui;
    EXPECT_TRUE(openHelp(buildHome(), kHelpRegularExpression, nullptr));
    EXPECT_TRUE(ui.boxes.empty()) << ui.shownTexts().front();
    QTextBrowser* window = nullptr;
    // openHelp returns only a bool, so the window is looked up by its object name; hidden ones are
    // skipped.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == kHelpWindowName && widget->isVisible())
            window = qobject_cast<QTextBrowser*>(widget);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->source().fragment(), "regular-expressions");
    EXPECT_TRUE(window->toPlainText().contains("Regular expressions"));
    EXPECT_TRUE(openHelp(buildHome(), kHelpOverview, nullptr));
    // Read through the pointer found before the second call, so a new window for the second topic
    // would leave this one at "regular-expressions" and fail.
    EXPECT_EQ(window->source().fragment(), "overview") << "the one window follows";
    window->close();
}

// The home directory is empty, so the guide's path leads nowhere: the call must return false, show
// exactly one box and hand no URL to the desktop.
TEST(HelpViewer, AMissingGuideIsReportedAndNothingOpens) {
    UrlCatcher catcher;
    ScriptedUi ui;
    TempDir home;
    EXPECT_FALSE(openHelp(home.path(), kHelpOverview, nullptr));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"ERROR: Cannot open file [" + home.path() + "/help/index.html]."});
    EXPECT_TRUE(catcher.opened.empty());
}

} // namespace
} // namespace znl

#include "help_viewer_test.moc"
