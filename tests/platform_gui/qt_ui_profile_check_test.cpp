// The Qt Ui checks the profile files whenever the application becomes active again.
#include "platform/core/private_profile.h"
#include "platform/gui/qt_ui.h"
#include "tests/support/temp_dir.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace znl {
namespace {

using testing::TempDir;

TEST(QtUiProfileCheck, TheApplicationBecomingActiveReadsChangedProfilesAgain) {
    TempDir dir;
    const std::string path = dir.write("a.ini", "[A]\nk=1\n");
    QtUi qtUi;
    EXPECT_EQ(getPrivateProfileString("A", "k", "", path.c_str()), "1");
    // The new text is one byte longer than the old, so the file's size changes even if both writes
    // get the same timestamp.
    dir.write("a.ini", "[A]\nk=22\n"); // another program, while the user was in it

    // The order matters: the file already holds 22, yet the first two states must still give the
    // value read earlier, 1. Only the last may bring in 22.
    struct Step {
        Qt::ApplicationState state;
        const char* expected;
    } steps[] = {{Qt::ApplicationInactive, "1"}, {Qt::ApplicationHidden, "1"}, {Qt::ApplicationActive, "22"}};
    for (const Step& step : steps) {
        const std::uint64_t before = privateProfileFileAccesses();
        // Emitted by hand, so no real window has to change state. The count is compared before the
        // next read, so that only accesses made by the signal are seen.
        Q_EMIT qGuiApp->applicationStateChanged(step.state);
        EXPECT_EQ(privateProfileFileAccesses() > before, step.state == Qt::ApplicationActive) << step.state;
        EXPECT_EQ(getPrivateProfileString("A", "k", "", path.c_str()), step.expected) << step.state;
    }
}

TEST(QtUiProfileCheck, NoCheckOnceTheUiIsGone) {
    { QtUi qtUi; }
    const std::uint64_t before = privateProfileFileAccesses();
    TempDir dir;
    // This read gives a leftover connection a profile to check, and shows that the counter moves;
    // the signal after it must then add nothing.
    getPrivateProfileString("A", "k", "", dir.write("b.ini", "[A]\nk=1\n").c_str());
    const std::uint64_t afterRead = privateProfileFileAccesses();
    EXPECT_GT(afterRead, before);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(privateProfileFileAccesses(), afterRead);
}

} // namespace
} // namespace znl
