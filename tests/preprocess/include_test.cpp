// Include directories from the settings and real include trees: the search order of two
// directories, files included from two places, missing files, empty files, nesting that does not
// end, and errors inside included files.
#include "preprocess/include_search.h"

#include "preprocess/background_control.h"
#include "processing_fixture.h"
#include "text/result_codes.h"

#include <filesystem>
#include <unistd.h>

namespace znl {
namespace {

using testing::joinLines;
using testing::lineStates;

// Checks how the list of include directories is made from two settings, and what including real
// files does to the symbol table, the line states and the message boxes. A test calls setUp to
// start a run, queues any answers, processes main.c and then reads the results. Answers go in
// before process because the questions come up during it. Positions in the table are asked for by
// line of main.c, even for definitions made inside a header.
class Includes : public testing::ProcessingTest {
protected:
    /// Sets the two settings and builds the list as a full run does.
    void setUp(const std::string& workingDirectory, const std::string& includeDirectories) {
        // Not googletest's SetUp, which differs in case: each test calls this itself, and a second
        // call starts a new run. The settings are assigned before startRun so that the run is
        // built from them.
        settings.workingDirectory = workingDirectory;
        settings.includeDirectories = includeDirectories;
        startRun(&control);
    }
    std::vector<std::string> includeDirectoryList() {
        const auto& directories = run().includeSearch().directories();
        return {directories.begin(), directories.end()};
    }

    // The run is given this object's address, so a test can change its fields and have the run see
    // them.
    BackgroundControl control{true};
};

TEST_F(Includes, TheListComesFromTheWorkingDirectoryAndTheIncludeDirectories) {
    const std::string work = dir.file("work");
    std::filesystem::create_directories(work);
    // The items show the rules together: `inc` is put under the working directory, the slash at
    // the end of /usr/include/ and sub/dir/ is dropped, the empty item between two semicolons is
    // passed over, and a lone `/` stays. The working directory itself heads the list.
    setUp(work, "inc;/usr/include/;;sub/dir/;/");
    EXPECT_TRUE(takeTexts().empty()) << "a working directory given in full needs no note";
    EXPECT_EQ(run().backgroundControl(), &control);
    EXPECT_EQ(includeDirectoryList(),
              (std::vector<std::string>{work, work + "/inc", "/usr/include", work + "/sub/dir", "/"}));
}

TEST_F(Includes, ARelativeWorkingDirectoryIsExpandedWithANote) {
    const std::string previous = std::filesystem::current_path().string();
    // The relative setting is resolved against the process's current directory. That is shared by
    // the whole test program, so it is put back right after setUp.
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    setUp("work/../work", "inc");
    ASSERT_EQ(::chdir(previous.c_str()), 0);
    // canonical resolves symbolic links in the temporary path, as the current directory is
    // reported without them. It is applied to the existing part only, since it throws for a
    // missing path and `work` is not created here.
    const std::string full = std::filesystem::canonical(dir.path()).string() + "/work";
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"Working directory will be " + full + "."}));
    EXPECT_EQ(includeDirectoryList(), (std::vector<std::string>{full, full + "/inc"}));
}

TEST_F(Includes, RelativeItemsWithoutAWorkingDirectoryAreRefused) {
    // Without a working directory the relative items have nothing to be put under. Each gets its
    // own message, quoted as written, while /abs is accepted without a check here that it exists.
    setUp("", "inc;/abs;other/");
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"Include directory inc will not be used!",
                                                     "Include directory other/ will not be used!"}));
    EXPECT_EQ(includeDirectoryList(), (std::vector<std::string>{"/abs"}));
}

TEST_F(Includes, TwoDirectoriesAreSearchedInOrderForBothKinds) {
    write("first/both.h", "#define FROM 1\n");
    write("second/both.h", "#define FROM 2\n");
    write("second/only.h", "#define ONLY 1\n");
    // both.h lies in both directories, so FROM == 1 shows that the first one wins; only.h shows
    // that a miss in the first goes on to the second.
    setUp("", dir.file("first") + ";" + dir.file("second"));
    const std::string main = write("main.c", joinLines({"#include \"both.h\"", "#include <only.h>",
                                                        "#if FROM == 1 && ONLY", "a", "#endif"}));
    ASSERT_EQ(process(main), 0);
    EXPECT_EQ(lineStates(*file), "II.I.");
    EXPECT_TRUE(takeTexts().empty());
}

TEST_F(Includes, OnlyTheEnabledKindOfIncludeIsProcessed) {
    write("inc/user.h", "#define USER\n");
    write("inc/system.h", "#define SYSTEM\n");
    setUp("", dir.file("inc"));
    const std::string main = write("main.c", joinLines({"#include \"user.h\"", "#include <system.h>"}));
    // Only the angled kind is switched on, so user.h is left unread although it could be found.
    ASSERT_EQ(process(main, kProcessSystemIncludes), 0);
    EXPECT_FALSE(table->isDefined("USER", 2));
    EXPECT_TRUE(table->isDefined("SYSTEM", 2));
}

TEST_F(Includes, AFileIncludedFromTwoPlacesSeesTheDefinitionsInForceAtEach) {
    write("inc/config.h", joinLines({"#ifdef FAST", "#define SPEED 2", "#else", "#define SPEED 1", "#endif"}));
    setUp("", dir.file("inc"));
    const std::string main = write("main.c", joinLines({"#define FAST", "#include \"config.h\"", "#undef FAST",
                                                        "#undef SPEED", "#include \"config.h\""}));
    ASSERT_EQ(process(main), 0);
    EXPECT_EQ(table->findInForce("SPEED", 2)->constantValue(), 2);
    EXPECT_EQ(table->findInForce("SPEED", 5)->constantValue(), 1);
    // Each definition keeps its own line in the header and counts at the line of its #include.
    const SYMBOL* slow = table->findInForce("SPEED", 5);
    EXPECT_EQ(slow->definedAt.line, 4);
    EXPECT_EQ(table->topLevelLine(slow->definedAt, PositionKind::Definition), 5);
    EXPECT_TRUE(table->findIncludeAtLine(2));
    EXPECT_TRUE(table->findIncludeAtLine(5));
}

TEST_F(Includes, AMissingFileAsksOnceAndYesGoesOnWithTheNextLine) {
    // `inc` is not created, but the temporary directory exists and gives the search a valid place.
    // Without one, another message would come first, as the test after this shows.
    setUp("", dir.file("inc") + ";" + dir.path());
    const std::string main = write("main.c", joinLines({"#include \"missing.h\"", "a"}));
    ui.answerYes();
    ASSERT_EQ(process(main), 0);
    EXPECT_EQ(lineStates(*file), "II");
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{
                               "There were errors in opening file missing.h.\nIgnore errors and continue?"}));

    // Processes again in the same run: the missing file is asked about anew, and No now stops the
    // run and leaves no visible map.
    ui.answerNo();
    EXPECT_EQ(process(main), kStopped);
    EXPECT_EQ(takeTexts().size(), 1u);
    EXPECT_EQ(file->visibleMap(), nullptr);
}

TEST_F(Includes, NoSearchableDirectoryIsAnErrorBeforeTheQuestion) {
    setUp("", dir.file("does-not-exist"));
    const std::string main = write("main.c", joinLines({"#include \"a.h\""}));
    ui.answerYes();
    ASSERT_EQ(process(main), 0);
    // The order matters: first the note that nothing can be searched, then the usual question,
    // whose Yes still lets the run finish with 0.
    EXPECT_EQ(takeTexts(),
              (std::vector<std::string>{"No valid include directory specified.",
                                        "There were errors in opening file a.h.\nIgnore errors and continue?"}));
}

TEST_F(Includes, AnEmptyFileIsSkippedWithoutAQuestion) {
    write("inc/empty.h", "");
    setUp("", dir.file("inc"));
    ASSERT_EQ(process(write("main.c", joinLines({"#include \"empty.h\"", "a"}))), 0);
    EXPECT_TRUE(takeTexts().empty());
}

TEST_F(Includes, AnIncludeNameMayBeAPathInsideTheDirectoryOrAbsolute) {
    write("inc/sys/types.h", "#define TYPES\n");
    const std::string absolute = write("elsewhere/abs.h", "#define ABSOLUTE\n");
    setUp("", dir.file("inc"));
    // The temporary string behind c_str() lives to the end of the full expression, so its pointer
    // is still valid while joinLines copies the text and process runs.
    ASSERT_EQ(process(write("main.c", joinLines({"#include <sys/types.h>", ("#include \"" + absolute + "\"").c_str()}))),
              0);
    EXPECT_TRUE(table->isDefined("TYPES", 2));
    EXPECT_TRUE(table->isDefined("ABSOLUTE", 2));
}

TEST_F(Includes, AHeaderThatIncludesItselfBehindAGuardIsReadTwice) {
    write("inc/self.h", joinLines({"#ifndef SELF_H", "#define SELF_H", "#include \"self.h\"", "int x;", "#endif"}));
    setUp("", dir.file("inc"));
    ASSERT_EQ(process(write("main.c", joinLines({"#include \"self.h\"", "a"}))), 0);
    EXPECT_TRUE(takeTexts().empty());
    // main.c and the first reading of self.h each contribute an include marker. The second reading
    // finds SELF_H defined and adds nothing, which also ends the recursion.
    EXPECT_EQ(table->count(), 3u) << "SELF_H and the markers of the two inclusions";
}

TEST_F(Includes, AHeaderThatIncludesItselfWithoutAGuardStopsAtTheNestingLimit) {
    write("inc/loop.h", joinLines({"#define LOOP", "#include \"loop.h\""}));
    setUp("", dir.file("inc"));
    const std::string main = write("main.c", joinLines({"#include \"loop.h\"", "a"}));
    ui.answerYes();
    ASSERT_EQ(process(main), 0);
    // One Yes answers for the whole descent: the run returns to main.c and still keeps the line
    // after the include.
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{
                               "Include files nested too deep (201 files) at file loop.h.\nIgnore error and continue?"}));
    EXPECT_EQ(lineStates(*file), "II");

    setUp("", dir.file("inc")); // a new run asks again
    ui.answerNo();
    EXPECT_EQ(process(main), kStopped);
    EXPECT_EQ(takeTexts().size(), 1u) << "the stop goes up every level without another box";
}

TEST_F(Includes, AHeaderThatIncludesItselfTwiceAsksOnceAndGoesBackAtOnce) {
    // Skipping only the one include at the limit walked the binary tree of includes beneath it
    // and asked at every leaf, until a list of the run filled and it said "Out of memory.".
    write("inc/twice.h", joinLines({"#include \"twice.h\"", "#include \"twice.h\"", "int x;"}));
    setUp("", dir.file("inc"));
    const std::string main = write("main.c", joinLines({"#include \"twice.h\"", "#include \"twice.h\"", "a"}));
    // A single Yes is queued although both includes in main.c go down to the limit; the second
    // descent must not ask again.
    ui.answerYes();
    ASSERT_EQ(process(main), 0);
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{
                               "Include files nested too deep (201 files) at file twice.h.\nIgnore error and continue?"}));
    EXPECT_EQ(lineStates(*file), "III");
    // Each of the two includes in main.c leaves 199 markers, 398 in all. The second include in
    // each nested header adds none, because the way back up does not try it.
    EXPECT_EQ(table->count(), 2u * 199u) << "the include markers of one way down to the limit, twice";
}

TEST_F(Includes, TwentyThousandIncludesAndDefinitionsOfOneNameAreAllRecorded) {
    // Include markers and the definitions of one name share one bucket each: a list with the byte
    // limit of an ItemArray held about 8,188 of them and the run then said "Out of memory.".
    write("inc/guarded.h", joinLines({"#ifndef GUARDED_H", "#define GUARDED_H", "#endif"}));
    setUp("", dir.file("inc"));
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "#include \"guarded.h\"\n#define NAME " + std::to_string(i) + "\n";
    ASSERT_EQ(process(write("main.c", text)), 0);
    EXPECT_TRUE(takeTexts().empty());
    // GUARDED_H is defined once, as later readings find the guard set; then come one marker for
    // each include and one entry for each definition of NAME.
    EXPECT_EQ(table->count(), 1u + 20000u + 20000u);
    const SYMBOL* last = table->findInForce("NAME", 40000);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->definitionText.get(), "19999");
    EXPECT_TRUE(table->findIncludeAtLine(39999));
    EXPECT_NE(table->nthDefinition("NAME", 19999), nullptr);
}

TEST_F(Includes, AnErrorInsideAnIncludedFileStopsTheIncludingFile) {
    const std::string header = write("inc/bad.h", joinLines({"#if 1", "#else", "#else", "#endif"}));
    setUp("", dir.file("inc"));
    const std::string main = write("main.c", joinLines({"#include \"bad.h\"", "a"}));
    EXPECT_EQ(process(main), kStopped);
    const std::vector<std::string> texts = takeTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "FILE: " + header + "  LINE: 3/4\nERROR: Unexpected ELSE..\nPlease note!");
}

TEST_F(Includes, CancellingInsideAnIncludedFileShowsUserAbortOnce) {
    write("inc/long.h", joinLines({"a", "b", "c"}));
    setUp("", dir.file("inc"));
    const std::string main = write("main.c", joinLines({"#include \"long.h\"", "x"}));
    control.foreground = 0;
    control.modeChanged = 1;
    // Sets the flag from within yield, so the cancel arrives while process is at work and not
    // before it starts. The third call sets it, and nothing here clears it afterwards.
    struct CancelUi : testing::ScriptedUi {
        BackgroundControl* control = nullptr;
        void yield() override {
            if (++yields == 3)
                control->cancelled = 1;
        }
    } cancelUi;
    cancelUi.control = &control;
    EXPECT_EQ(process(main), kStopped);
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : cancelUi.boxes)
        texts.push_back(box.caption + ": " + box.text);
    // The caption is joined to the text so that both are checked, and the single entry shows that
    // leaving the header and main.c adds no second box.
    EXPECT_EQ(texts, (std::vector<std::string>{"ERROR: User abort."}));
}

} // namespace
} // namespace znl
