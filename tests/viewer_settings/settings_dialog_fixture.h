// A profile of its own in a temporary Windows directory, the scripted boxes and the modal driver.
#pragma once

#include "tests/settings/profile_fixture.h"
#include "tests/support/gui/dialog_controls.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/scripted_ui.h"

#include <QLineEdit>
#include <QTest>

#include <string>

namespace znl::testing {

class SettingsDialogTest : public ProfileTest {
protected:
    /// The whole profile file, to show that a dialog wrote nothing.
    std::string fileBytes() const { return TempDir::read(*Profile::defaultProfilePath()); }

    /// Replaces the text of the edit numbered `number` by typing `text`.
    static void retype(QWidget& dialog, const char* number, const QString& text) {
        QLineEdit& edit = control<QLineEdit>(dialog, number);
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClicks(&edit, text);
    }

    /// "caption: text" of the boxes shown so far, which are forgotten.
    std::vector<std::string> takeTexts() {
        std::vector<std::string> texts = ui.shownTexts();
        ui.takeBoxes();
        return texts;
    }

    ScriptedUi ui;
    ModalDriver driver;
};

} // namespace znl::testing
