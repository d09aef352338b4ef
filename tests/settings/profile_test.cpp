// The profile file in use, signature and version, switching and copying, records and recent files.
#include "tests/settings/profile_fixture.h"

#include "platform/core/atomic_file.h"
#include "settings/profile_switch.h"
#include "tests/support/scripted_ui.h"

#include <filesystem>
#include <vector>

namespace znl {
namespace {

using testing::ProfileTest;
using testing::ScriptedUi;
using testing::TempDir;

// Works on real files in a temporary directory and checks both what a Profile returns and the
// bytes it leaves behind. The tests go from the default file and its signature through switching
// and copying to records made of several keys, such as font, printer and frame, and to the list of
// recent files, whose time stamp lets two Profile objects on one file notice each other's changes.
// The last group takes the two steps of a switch: askProfileSwitch turns a path and the user's
// answer into a choice, and completeProfileSwitch carries that choice out.
TEST_F(ProfileTest, TheDefaultFileLivesInTheWindowsDirectory) {
    EXPECT_EQ(profile.profileName(), "zanola.ini");
    EXPECT_EQ(Profile::defaultProfilePath(), dir.file("config/zanola/zanola.ini"));
    EXPECT_TRUE(profile.isFirstRun());
    EXPECT_TRUE(profile.writeSignature());
    EXPECT_TRUE(profile.writeVersion());
    EXPECT_FALSE(profile.isFirstRun());
    // The keys stand in the order in which they were written, under a section that the first write
    // created.
    EXPECT_EQ(TempDir::read(dir.file("config/zanola/zanola.ini")),
              "[GENERAL]\nSignature=Zanola\nVersionNumber=528\n");
    EXPECT_TRUE(Profile::hasSignature(dir.file("config/zanola/zanola.ini")));
    // The fixture's member profile hides the function of the same name, hence the qualified call.
    // Both calls must give the same object.
    EXPECT_EQ(&znl::profile(), &znl::profile());
}

// Section and key names match in any case and blanks around = are skipped, but the value must
// begin with exactly "Zanola". The long tail would be over the limit of the signature text, so the
// check has to work on the prefix and not on a whole value that fits.
TEST_F(ProfileTest, SignatureIsTheCaseSensitivePrefixZanola) {
    struct Case {
        const char* content;
        bool signed_;
    } cases[] = {
        {"[GENERAL]\nSignature=Zanola\n", true},
        {"[general]\nsignature = Zanola 2.16 and a long tail past thirty characters\n", true},
        {"[GENERAL]\nSignature=zanola\n", false},
        {"[GENERAL]\nSignature=Zanol\n", false},
        {"[OTHER]\nSignature=Zanola\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Profile::hasSignature(dir.write("s.ini", c.content)), c.signed_) << c.content;
    EXPECT_FALSE(Profile::hasSignature(dir.file("missing.ini")));
}

TEST_F(ProfileTest, SwitchToKeepsThePathsCaseAndSignsTheFile) {
    const std::string path = dir.write("Mixed/Case.ZNL", "; mine\n[GENERAL]\nVersionNumber=3\n");
    ASSERT_TRUE(profile.switchTo(path));
    EXPECT_EQ(profile.profileName(), path);
    // The version is updated where it stands and the signature is added at the end of its section;
    // the comment line survives.
    EXPECT_EQ(TempDir::read(path), "; mine\n[GENERAL]\nVersionNumber=528\nSignature=Zanola\n");
    EXPECT_FALSE(profile.isFirstRun());
    EXPECT_FALSE(std::filesystem::exists(dir.file("config/zanola/zanola.ini")));

    // The current directory belongs to the whole process, so it is saved here and put back before
    // the later checks and tests.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.file("Mixed"));
    EXPECT_TRUE(profile.switchTo("Other.znl"));
    EXPECT_TRUE(Profile::hasSignature("Other.znl")) << "a chosen bare name is in the current directory";
    EXPECT_TRUE(profile.copyTo("Copy.znl"));
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(Profile::hasSignature(dir.file("Mixed/Copy.znl")));
    // The bare name was made absolute when switching, so it still means the same file after the
    // directory changes back. canonical() is needed for the comparison because the temporary
    // directory may be reached through a link.
    EXPECT_EQ(profile.profileName(), std::filesystem::canonical(dir.file("Mixed")).string() + "/Other.znl");

    EXPECT_FALSE(profile.switchTo(""));
    EXPECT_FALSE(profile.switchTo("/" + std::string(4100, 'p')));
    EXPECT_EQ(fileNamePart(profile.profileName()), "Other.znl") << "a refused path keeps the old file";
}

TEST_F(ProfileTest, CopyToDuplicatesTheFileAtomically) {
    const std::string source = dir.write("a.znl", "; comment\r\n[VIEW]\r\nTabSize = 4\r\n");
    ASSERT_TRUE(profile.switchTo(source));
    // Has to be read after switchTo, which signs the file and so changes it. The copy is compared
    // byte by byte, including the comment, the odd spacing and the line ends.
    const std::string bytes = TempDir::read(source);
    const std::string copy = dir.file("b.znl");
    EXPECT_TRUE(profile.copyTo(copy));
    EXPECT_EQ(TempDir::read(copy), bytes);

    const std::string existing = dir.write("c.znl", "old");
    // The new content takes the target's place by a rename, so when that fails the old file must
    // still be whole.
    AtomicFileWriter::failNextRename();
    EXPECT_FALSE(profile.copyTo(existing));
    EXPECT_EQ(TempDir::read(existing), "old");

    Profile fresh; // the default file has never been written
    EXPECT_FALSE(fresh.copyTo(dir.file("d.znl")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("d.znl")));
}

TEST_F(ProfileTest, FontIsARecordBehindFontDataSet) {
    // Without the FontDataSet flag there is no font at all, rather than one made of defaults such
    // as height 0.
    EXPECT_EQ(profile.loadFont(), std::nullopt);
    const LogicalFont font{-13, 7, 700, true, "DejaVu Sans Mono"};
    ASSERT_TRUE(profile.saveFont(font));
    EXPECT_EQ(stored("FONT", "FontDataSet"), "T");
    EXPECT_EQ(stored("FONT", "FontItalic"), "1");
    EXPECT_EQ(profile.loadFont(), font);

    LogicalFont tooLong = font;
    // One character more than the 31 that FontName takes.
    tooLong.faceName = std::string(32, 'f');
    EXPECT_FALSE(profile.saveFont(tooLong));
    EXPECT_EQ(profile.loadFont(), font) << "nothing of a refused font is written";
    // Clearing the flag is enough to make the record unreadable; the other font keys need not be
    // erased.
    EXPECT_TRUE(profile.setFontDataSet(false));
    EXPECT_EQ(profile.loadFont(), std::nullopt);
}

TEST_F(ProfileTest, PrinterSetUpIsANameAndAnOrientation) {
    // With nothing stored the orientation still has a default, while the names have none and read
    // as nullopt.
    EXPECT_EQ(profile.loadPrinterMode(), PrinterMode{kPortrait});
    EXPECT_EQ(profile.loadPrinterNames(), std::nullopt);
    ASSERT_TRUE(profile.savePrinterMode(PrinterMode{kLandscape}));
    EXPECT_EQ(stored("PRINT", "Orientation"), "2");
    EXPECT_EQ(profile.loadPrinterMode(), PrinterMode{kLandscape});
    EXPECT_FALSE(profile.savePrinterMode(PrinterMode{0}));

    // A device name alone makes a valid record; driver and port may stay empty.
    const PrinterNames office{"", "Office_Laser", ""};
    ASSERT_TRUE(profile.savePrinterNames(office));
    EXPECT_EQ(profile.loadPrinterNames(), office);
    const PrinterNames full{"winspool", "HP LaserJet", "LPT1:"};
    ASSERT_TRUE(profile.savePrinterNames(full));
    EXPECT_EQ(profile.loadPrinterNames(), full);
    // 128 characters are one too many for the device name, and the record saved before must remain
    // complete.
    EXPECT_FALSE(profile.savePrinterNames({"", std::string(128, 'n'), ""}));
    EXPECT_EQ(profile.loadPrinterNames(), full);
}

// Saving takes any rectangle and the check comes on loading. Width and height must be at least 1,
// while a position may be negative.
TEST_F(ProfileTest, FrameRectangleNeedsAPositiveSize) {
    EXPECT_EQ(profile.loadFrameRect(), std::nullopt);
    struct Case {
        FrameRect rect;
        bool valid;
    } cases[] = {
        {{10, 20, 800, 600}, true}, {{-5, -5, 1, 1}, true},  {{10, 20, 0, 600}, false},
        {{10, 20, 800, 0}, false},  {{0, 0, -1, 600}, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(profile.saveFrameRect(c.rect));
        EXPECT_EQ(profile.loadFrameRect(), c.valid ? std::optional<FrameRect>(c.rect) : std::nullopt)
            << c.rect.width << "x" << c.rect.height;
    }
    // The last case was saved although it cannot be loaded, so its raw numbers are still in the
    // file.
    EXPECT_EQ(stored("GENERAL", "ScreenX"), "0");
    EXPECT_EQ(stored("GENERAL", "ScreenWidth"), "-1");
}

class RecentFiles : public ProfileTest {
protected:
    // The count decides how much of the list is visible. A shorter list leaves older paths in the
    // slots behind it, which must not show up in the next case.
    void fill(const std::vector<std::string>& paths) {
        for (std::size_t i = 0; i < paths.size(); ++i)
            ASSERT_TRUE(profile.setRecentFile(static_cast<int>(i), paths[i]));
        ASSERT_TRUE(profile.setNumberOfRecentFiles(static_cast<int>(paths.size())));
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> list;
        for (int i = 0; i < profile.recentCount(); ++i)
            list.push_back(profile.recentEntry(i));
        return list;
    }
    using List = std::vector<std::string>;
};

TEST_F(RecentFiles, CountIsBroughtIntoZeroToFive) {
    fill({"/a", "/b", "/c", "/d", "/e"});
    // Written past the setter. A count of 9 is read as 5, the number of slots, and -1 as 0.
    store("GENERAL", "NumberOfRecentFiles", "9");
    EXPECT_EQ(entries(), (List{"/a", "/b", "/c", "/d", "/e"}));
    EXPECT_EQ(profile.recentEntry(5), "");
    store("GENERAL", "NumberOfRecentFiles", "-1");
    EXPECT_EQ(entries(), List{});
    EXPECT_EQ(profile.recentEntry(0), "");
    store("GENERAL", "NumberOfRecentFiles", "2");
    EXPECT_EQ(entries(), (List{"/a", "/b"}));
    EXPECT_EQ(profile.recentEntry(2), "") << "entries beyond the count are not shown";
}

// A path already in the list moves to the front: adding /c shifts /a and /b back by one and leaves
// /d and /e in place. A new path in a full list pushes out the last one. Paths are compared with
// their case, so /dir/file.c and /Dir/File.c are two entries.
TEST_F(RecentFiles, AddPutsThePathInFront) {
    struct Case {
        List before;
        const char* added;
        List after;
    } cases[] = {
        {{}, "/new", {"/new"}},
        {{"/a", "/b"}, "/new", {"/new", "/a", "/b"}},
        {{"/a", "/b", "/c", "/d", "/e"}, "/c", {"/c", "/a", "/b", "/d", "/e"}},
        {{"/a", "/b", "/c", "/d", "/e"}, "/new", {"/new", "/a", "/b", "/c", "/d"}},
        {{"/a", "/b", "/c", "/d", "/e"}, "/e", {"/e", "/a", "/b", "/c", "/d"}},
        {{"/a", "/b"}, "/a", {"/a", "/b"}},
        {{"/Dir/File.c", "/b"}, "/dir/file.c", {"/dir/file.c", "/Dir/File.c", "/b"}},
    };
    for (const Case& c : cases) {
        fill(c.before);
        EXPECT_TRUE(profile.addRecent(c.added));
        EXPECT_EQ(entries(), c.after) << c.added;
    }
    fill({"/a"});
    EXPECT_FALSE(profile.addRecent(""));
    // 4096 characters, one more than a slot holds. The list must stay as it was.
    EXPECT_FALSE(profile.addRecent("/" + std::string(4095, 'p')));
    EXPECT_EQ(entries(), List{"/a"});
}

TEST_F(RecentFiles, RemoveClosesTheGap) {
    struct Case {
        List before;
        const char* removed;
        List after;
    } cases[] = {
        {{"/a", "/b", "/c", "/d", "/e"}, "/b", {"/a", "/c", "/d", "/e"}},
        {{"/a", "/b", "/c"}, "/c", {"/a", "/b"}},
        {{"/a"}, "/a", {}},
        {{"/a", "/b"}, "/x", {"/a", "/b"}},
        {{"/A", "/b"}, "/a", {"/A", "/b"}},
    };
    for (const Case& c : cases) {
        fill(c.before);
        // True also when the path is not in the list or differs in case; the list and its count
        // then stay the same.
        EXPECT_TRUE(profile.removeRecent(c.removed));
        EXPECT_EQ(entries(), c.after) << c.removed;
        EXPECT_EQ(stored("GENERAL", "NumberOfRecentFiles"), std::to_string(c.after.size()));
    }
}

TEST_F(RecentFiles, ChangesAreNoticedAcrossRunningPrograms) {
    // Both objects use the same default name and so the same file, but each remembers for itself
    // which time stamp it has seen.
    Profile other; // another running copy on the same default file
    EXPECT_TRUE(profile.recentChanged()) << "the first File menu always builds the entries";
    profile.clearRecentChanged();
    other.clearRecentChanged();
    EXPECT_FALSE(profile.recentChanged());

    fill({"/a"});
    // Takes the present state as seen, so the next check answers for removeRecent alone.
    profile.clearRecentChanged();
    EXPECT_TRUE(profile.removeRecent("/missing"));
    EXPECT_FALSE(profile.recentChanged()) << "removing what is not there changes nothing";

    ASSERT_TRUE(other.addRecent("/b"));
    EXPECT_TRUE(other.recentChanged());
    EXPECT_TRUE(profile.recentChanged());
    EXPECT_TRUE(profile.recentChanged()) << "the flag stays set until cleared";
    profile.clearRecentChanged();
    EXPECT_FALSE(profile.recentChanged());
    EXPECT_EQ(entries(), (List{"/b", "/a"}));

    // The next stamp after 65535 is 0. It must still count as a change, so a stamp has to be
    // compared for being different, not for being greater.
    store("GENERAL", "RecentFileListTimeStamp", "65535");
    profile.clearRecentChanged();
    other.markRecentChanged();
    EXPECT_EQ(stored("GENERAL", "RecentFileListTimeStamp"), "0");
    EXPECT_TRUE(profile.recentChanged());
}

class ProfileSwitching : public ProfileTest {
protected:
    // Tab size 4 marks the old file, as it differs from the default 8 and from the 3 in the files
    // switched to. The flag is cleared last, so that a later change can be put down to the switch.
    void SetUp() override {
        ASSERT_TRUE(profile.writeSignature());
        ASSERT_TRUE(profile.setTabSize(4));
        profile.clearRecentChanged();
    }
    ScriptedUi ui;
};

TEST_F(ProfileSwitching, ASignedFileOpensWithoutAQuestion) {
    const std::string path = dir.write("signed.znl", "[GENERAL]\nSignature=Zanola\n[VIEW]\nTabSize=3\n");
    EXPECT_EQ(askProfileSwitch(path), ProfileSwitch::Open);
    EXPECT_TRUE(completeProfileSwitch(profile, path, ProfileSwitch::Open));
    // 3 can come only from the new file: the old one holds 4 and the default is 8.
    EXPECT_EQ(profile.tabSize(), 3);
    EXPECT_TRUE(profile.recentChanged());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ProfileSwitching, AnUnsignedFileAsksFirst) {
    const std::string path = dir.write("plain.ini", "[VIEW]\nTabSize=3\n");
    ui.answerNo();
    EXPECT_EQ(askProfileSwitch(path), ProfileSwitch::Cancel);
    ui.answerYes();
    EXPECT_EQ(askProfileSwitch(path), ProfileSwitch::Open);
    // Both calls ask the same question, whatever the answer was.
    EXPECT_EQ(ui.shownTexts(), (std::vector<std::string>(
                                   2, "Question: Signature not found in " + path + ".\nWant to open it anyway?")));
}

TEST_F(ProfileSwitching, AMissingFileIsCreatedAsACopy) {
    const std::string path = dir.file("New.znl");
    ui.answerNo();
    EXPECT_EQ(askProfileSwitch(path), ProfileSwitch::Cancel);
    EXPECT_FALSE(completeProfileSwitch(profile, path, ProfileSwitch::Cancel));
    EXPECT_EQ(profile.profileName(), "zanola.ini");
    EXPECT_TRUE(profile.recentChanged()) << "the File menu is rebuilt even when nothing switched";
    EXPECT_FALSE(std::filesystem::exists(path));

    ui.answerYes();
    EXPECT_EQ(askProfileSwitch(path), ProfileSwitch::Create);
    EXPECT_EQ(ui.shownTexts().back(), "Question: File " + path + " does not exist.\nWant to create it?");
    EXPECT_TRUE(completeProfileSwitch(profile, path, ProfileSwitch::Create));
    EXPECT_EQ(profile.profileName(), path);
    EXPECT_EQ(profile.tabSize(), 4) << "the new file starts with the old settings";
    EXPECT_TRUE(Profile::hasSignature(path));
    // SetUp wrote a signature but no version, so this number was written by the switch.
    EXPECT_EQ(profile.versionNumber(), 528);
}

TEST_F(ProfileSwitching, AFailedCopyIsNotedAndTheNewFileStartsEmpty) {
    const std::string path = dir.file("New.znl");
    // Only the next rename fails, which is the one of the copy. The switch still goes on and can
    // sign the new file, whose tab size then reads as the default 8 and not the old 4.
    AtomicFileWriter::failNextRename();
    EXPECT_TRUE(completeProfileSwitch(profile, path, ProfileSwitch::Create));
    EXPECT_EQ(ui.shownTexts(), std::vector<std::string>{"Note: Failed to duplicate setting values"});
    EXPECT_EQ(profile.tabSize(), 8);
    EXPECT_EQ(TempDir::read(path).find("TabSize"), std::string::npos);
    EXPECT_TRUE(Profile::hasSignature(path));
}

} // namespace
} // namespace znl
