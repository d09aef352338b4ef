// The Open, Save and Select Directory dialogs: start, filters, options and the chosen path.
#include "platform/core/file_types.h"
#include "platform/gui/file_dialogs.h"
#include "platform/gui/qt_ui.h"
#include "tests/support/gui/file_dialog_actions.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace znl {
namespace {

using testing::ModalDriver;
using testing::ScriptedUi;
using testing::TempDir;
using testing::fileDialog;
using testing::fileNameEdit;
using testing::rejectFileDialog;
using testing::typeAndAccept;
using testing::typeFileName;

/// Confirms as the dialog's OK button does (QFileDialog hides its accept()).
void accept(QDialog& dialog) { dialog.accept(); }

// Drives the real Qt file dialogs through their modal run. Each test queues its actions in
// `driver` before it calls an ask function, since that call returns only once the dialog has
// closed; the actions then check the dialog from inside and end it. The path argument works both
// ways: it supplies the start, and it receives the choice when the call answers true. A cancelled
// or refused choice answers false and must leave it as it was. The tests share a directory holding
// two files and one subdirectory.
class FileDialogs : public ::testing::Test {
protected:
    FileDialogs() {
        temp.write("a.cpp", "");
        temp.write("b.h", "");
        std::filesystem::create_directory(temp.file("sub"));
    }

    QString dir() const { return QString::fromStdString(temp.path()); }

    // Declared before the Ui and the driver, so it is destroyed after both of them.
    TempDir temp;
    QtUi qtUi;
    ModalDriver driver;
};

TEST_F(FileDialogs, OpenStartsAtThePathWithTheFiltersAndReturnsTheChoice) {
    std::string path = temp.file("a.cpp");
    driver.then([this](QWidget& modal) {
        QFileDialog& dialog = fileDialog(modal, kOpenDialogName);
        // Both sides are made canonical, so a temporary directory reached through a symbolic link
        // still compares equal.
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir()).canonicalPath());
        EXPECT_EQ(fileNameEdit(dialog).text(), "a.cpp");
        // The pattern given to `sourceFilterList` comes first, as its own description, ahead of
        // the fixed source, header, text and catch-all filters.
        const QStringList filters{"(*.cpp) (*.cpp)", "C/C++ Source Files (*.cpp *.c)",
                                  "C/C++ Header Files (*.hpp *.h)", "Text Files (*.txt) (*.txt)",
                                  "All Files (*.*) (*)"};
        EXPECT_EQ(dialog.nameFilters(), filters);
        EXPECT_EQ(dialog.selectedNameFilter(), "(*.cpp)") << "the first, shown by its description";
        // A native dialog has no Qt widgets inside, so the file name field could not be read or
        // filled in.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog.testOption(QFileDialog::HideNameFilterDetails));
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        // Differs from the preset a.cpp, so the check after the call proves the path was written
        // back. The name does not match the selected *.cpp filter and is accepted all the same.
        typeFileName(dialog, "b.h");
        accept(dialog);
    });
    EXPECT_TRUE(askOpenFile(nullptr, path, 4096, sourceFilterList("*.cpp"), true));
    EXPECT_EQ(path, temp.file("b.h"));
}

TEST_F(FileDialogs, OpenWithMustExistRefusesAMissingFile) {
    std::string path = temp.file("a.cpp");
    // Three modal windows take these actions in turn: the file dialog, the warning raised while it
    // is being accepted, and then the same file dialog again. It is still open because the name
    // was refused, so it has to be rejected for the call to return.
    driver.then(typeAndAccept(kOpenDialogName, "missing.cpp"))
        .then([](QWidget& modal) { // Qt's own "file not found" warning; the dialog stays
            ASSERT_NE(qobject_cast<QMessageBox*>(&modal), nullptr);
            qobject_cast<QMessageBox*>(&modal)->accept();
        })
        .then(rejectFileDialog(kOpenDialogName));
    EXPECT_FALSE(askOpenFile(nullptr, path, 4096, headerFilterList(), true));
    EXPECT_EQ(path, temp.file("a.cpp")) << "a cancelled dialog leaves the path";

    // The same name with the last argument false: one action is enough, since no warning comes up,
    // and the path may name a file that does not exist.
    driver.then(typeAndAccept(kOpenDialogName, "missing.cpp"));
    EXPECT_TRUE(askOpenFile(nullptr, path, 4096, headerFilterList(), false));
    EXPECT_EQ(path, temp.file("missing.cpp"));
}

TEST_F(FileDialogs, SaveTakesAnExistingFileWithoutAsking) {
    std::string path = temp.file("new.znl");
    driver.then([this](QWidget& modal) {
        QFileDialog& dialog = fileDialog(modal, kSaveDialogName);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        // Without this option, accepting the existing b.h would raise an overwrite question, for
        // which no action is queued.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.nameFilters(),
                  QStringList({"Zanola Ini Files (*.znl) (*.znl)", "Windows Ini Files (*.ini) (*.ini)"}));
        // A full path is typed here, not a bare name. Its .h fits neither filter, and the result
        // must come back without an added extension.
        typeFileName(dialog, dir() + "/b.h");
        accept(dialog);
    });
    EXPECT_TRUE(askSaveFile(nullptr, path, 4096, profileFilterList()));
    EXPECT_EQ(path, temp.file("b.h"));
}

TEST_F(FileDialogs, SelectDirectoryChoosesTheDirectoryShown) {
    std::string directory = temp.path();
    driver.then([this](QWidget& modal) {
        QFileDialog& dialog = fileDialog(modal, kDirectoryDialogName);
        EXPECT_EQ(dialog.windowTitle(), kDirectoryDialogTitle);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(dir()).canonicalPath());
        // Moves the dialog into the subdirectory without selecting an entry there, so accepting
        // has to return the directory on display.
        dialog.setDirectory(dir() + "/sub");
        accept(dialog);
    });
    EXPECT_TRUE(askDirectory(nullptr, directory, 4096));
    EXPECT_EQ(std::filesystem::canonical(directory), std::filesystem::canonical(temp.file("sub")));

    // `directory` now names the subdirectory, which serves as the start of this second, cancelled
    // run.
    driver.then(rejectFileDialog(kDirectoryDialogName));
    EXPECT_FALSE(askDirectory(nullptr, directory, 4096));
}

TEST_F(FileDialogs, AChosenPathLongerThanTheBufferIsRefusedNamingIt) {
    const std::string chosen = temp.file("b.h");
    ScriptedUi boxes; // records the error box in place of showing it
    // Two runs with the same choice and limits one apart. With a limit of size + 1 the path and
    // its NUL just fit; with a limit of size the NUL has no room, so the call answers false and
    // the path stays at a.cpp.
    for (const bool fits : {true, false}) {
        std::string path = temp.file("a.cpp");
        driver.then(typeAndAccept(kOpenDialogName, "b.h"));
        const std::size_t limit = chosen.size() + (fits ? 1 : 0); // the buffer counts its NUL
        EXPECT_EQ(askOpenFile(nullptr, path, limit, headerFilterList(), true), fits);
        EXPECT_EQ(path, fits ? chosen : temp.file("a.cpp"));
    }
    // One box after both runs means that the fitting run reported nothing.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
    EXPECT_NE(boxes.boxes[0].text.find(chosen), std::string::npos) << boxes.boxes[0].text;

    std::string directory = temp.path();
    // Accepts the start directory unchanged. A limit of 4 leaves three characters beside the NUL,
    // too few for the temporary path, so even an unchanged directory is refused and a second box
    // appears.
    driver.then([](QWidget& modal) { accept(fileDialog(modal, kDirectoryDialogName)); });
    EXPECT_FALSE(askDirectory(nullptr, directory, 4));
    EXPECT_EQ(directory, temp.path());
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

} // namespace
} // namespace znl
