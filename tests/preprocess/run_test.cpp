// Preprocess runs of a document: predefined macros in their order, the notes of strings that do
// not parse, the preinclude file and the command line's macros and files, results handed over only on success, a cancelled background
// run, the DeleteSymbolList settings, one full run at a time, the nesting cells and edits after a
// run, plain and context runs, and running out of memory at every step.
#include "preprocess/run.h"

#include "platform/core/memory.h"
#include "preprocess/background_control.h"
#include "run_fixture.h"
#include "settings/profile.h"

#include <optional>

namespace znl {
namespace {

using testing::blockTexts;
using testing::browseTexts;
using testing::joinLines;
using testing::lineStates;

// Drives whole preprocess runs of a document and checks what they leave behind: line states,
// symbol table, blocks, hooks, message boxes and the flags for a run under way. A test writes and
// opens a file, sets the settings, queues the answers to the boxes it expects, and then calls
// run(); the answers have to be there before the question comes. Boxes collect until takeTexts()
// clears them. Tests of failing runs compare the document's result pointers before and after. The
// tests of memory failure repeat one run and refuse a different allocation request each time.
constexpr const char* kProfileName = "zanola.ini";

/// Compiler predefines with the strings a test chooses, recording every call.
class ScriptedPredefines : public CompilerPredefines {
public:
    const char* createDefineString(const char* profile, const char* sourcePath) override {
        calls.push_back(std::string("define ") + profile + " " + sourcePath);
        // An unset string gives null, which differs from an empty one. The text stays in this
        // object, so the pointer holds while defines is left alone.
        return defines ? defines->c_str() : nullptr;
    }
    // Nothing is released here; the entry lets a test see that the run gives one string back
    // before it asks for the next.
    void freeDefineString() override { calls.push_back("free define"); }
    const char* createUndefineString(const char* profile) override {
        calls.push_back(std::string("undefine ") + profile);
        return undefines ? undefines->c_str() : nullptr;
    }
    void freeUndefineString() override { calls.push_back("free undefine"); }

    std::optional<std::string> defines;
    std::optional<std::string> undefines;
    std::vector<std::string> calls;
};

class Runs : public ::testing::Test {
protected:
    // With background processing off a run takes no time slices, so tests that act during a run
    // have to switch it on or pass a control of their own.
    Runs() {
        settings.profileName = kProfileName;
        settings.processBackgroundInitially = false;
    }

    /// Writes `lines` to `name` and opens it as the document.
    std::string open(const std::string& name, std::initializer_list<const char*> lines) {
        const std::string path = dir.write(name, joinLines(lines));
        EXPECT_TRUE(document.openFile(path));
        return path;
    }
    bool run() {
        // The finished hook compares the document's blocks with these. "Old blocks" in its record
        // therefore means that the new results had not been handed over when the hook came.
        document.rememberBlocks();
        return runFull(document, settings, predefines, uiRunQuestions(), control);
    }
    std::string states() const { return lineStates(*document.sourceFile()); }
    std::vector<std::string> takeTexts() {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : ui.takeBoxes())
            texts.push_back(box.text);
        return texts;
    }

    /// What a failed run must leave: the document's results as they were.
    struct Results {
        // These are addresses, not contents: an equal table built anew counts as a change. They
        // keep nothing alive, so after a later successful run they are good for comparing and not
        // for following.
        const SYMBOL_TABLE* symbols;
        const BLOCK_LIST* blocks;
        const VISIBLE_MAP* map;
        bool operator==(const Results&) const = default;
    };
    Results results() const { return {document.symbols(), document.blocks(), document.sourceFile()->visibleMap()}; }
    unsigned long failEachRequestOfARun(const std::string& expected);

    // Declared ahead of configHome, whose initializer asks it for a path, and so destroyed after
    // it.
    testing::TempDir dir;
    testing::ScopedConfigHome configHome{dir.file("config")};
    testing::SliceUi ui;
    ScriptedPredefines predefines;
    RunSettings settings;
    /// The control the main window would keep; null: the run makes its own.
    BackgroundControl* control = nullptr;
    // Declared last and so destroyed first, while the user interface, the settings and the
    // directory still exist.
    testing::RecordingDocument document;
};

TEST_F(Runs, PredefinedMacrosAreEnteredInTheirOrderBeforeTheFirstLine) {
    // The order decides the outcome. The compiler's strings come first and leave SYS and BOTH=2;
    // the user's strings then set BOTH to 4 and take SYS away. In another order SYS could survive
    // or BOTH could end as 2.
    predefines.defines = "SYS=1;BOTH=2;GONE";
    predefines.undefines = "GONE";
    settings.userDefines = "USER = 3; BOTH=4";
    settings.userUndefines = "SYS";
    const std::string path = open("main.c", {"#if !defined(SYS) && !defined(GONE)", "a", "#endif",
                                             "#if BOTH == 4 && USER == 3", "b", "#endif", "#ifdef GONE", "c",
                                             "#endif"});
    ASSERT_TRUE(run());
    EXPECT_EQ(states(), ".I..I....");
    EXPECT_EQ(predefines.calls, (std::vector<std::string>{"define zanola.ini " + path, "free define",
                                                          "undefine zanola.ini", "free undefine"}));
    ASSERT_NE(document.symbols(), nullptr);
    EXPECT_EQ(browseTexts(*document.symbols()),
              (std::vector<std::string>{"[0-0]  GONE", "[0-0]  SYS", "[0]  BOTH", "[0]  BOTH", "[0]  USER"}));
    EXPECT_EQ(document.symbols()->options(), 0);
    EXPECT_TRUE(takeTexts().empty());
    // The document already counts as being processed when the starting hook comes.
    EXPECT_EQ(document.hooks, (std::vector<std::string>{"starting processing", "finished true old blocks"}));
    EXPECT_FALSE(document.processing());
    EXPECT_EQ(ui.waitDepth, 0);
}

TEST_F(Runs, StringsThatDoNotParseGiveTheirNoteAndTheRunGoesOn) {
    constexpr const char* kSystem = "Failed to parse system specific define string.";
    constexpr const char* kUser = "Failed to parse user define string.";
    const struct {
        const char* systemDefines;
        const char* userDefines;
        const char* userUndefines;
        std::vector<std::string> notes;
        // When the compiler's define string fails to parse, its undefine string is not requested:
        // the run makes two calls, not four. A bad user string has no such effect.
        bool undefinesAsked;
    } cases[] = {
        {"OK;1BAD;AFTER", "", "", {kSystem}, false},
        {"OK", "U;2", "", {kUser}, true},
        {"OK", "U", "V W", {kUser}, true},
        {"A B", "9", "X Y", {kSystem, kUser}, false},
    };
    // One document serves all the cases, since only the macro strings change between them.
    open("main.c", {"#if OK", "a", "#endif"});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.systemDefines) + " / " + c.userDefines + " / " + c.userUndefines);
        predefines.defines = c.systemDefines;
        predefines.calls.clear();
        settings.userDefines = c.userDefines;
        settings.userUndefines = c.userUndefines;
        ASSERT_TRUE(run());
        // Both user strings share one note: "V W" fails as an undefine string and gives the note
        // about the user define string. With "9" and "X Y" both bad, the note still comes once.
        EXPECT_EQ(takeTexts(), c.notes);
        EXPECT_EQ(predefines.calls.size(), c.undefinesAsked ? 4u : 2u);
        EXPECT_EQ(predefines.calls.back(), c.undefinesAsked ? "free undefine" : "free define");
    }
    // The entries before the bad one stay defined.
    EXPECT_FALSE(document.symbols()->isDefined("OK", 0));
    // The last case above did not define OK. Here it stands before the bad entry, and the shown
    // line proves that it was entered before parsing stopped.
    predefines.defines = "OK;1BAD";
    ASSERT_TRUE(run());
    takeTexts();
    EXPECT_EQ(states(), ".I.");
}

TEST_F(Runs, ThePreincludeFileDefinesBeforeTheDocument) {
    // The preinclude file has an include of its own, so DEEPER is defined only if that one is
    // followed too.
    dir.write("inc/pre.h", joinLines({"#define PRE 5", "#include \"deeper.h\""}));
    dir.write("inc/deeper.h", joinLines({"#define DEEPER"}));
    settings.includeDirectories = dir.file("inc");
    open("main.c", {"#if PRE == 5 && defined(DEEPER)", "a", "#endif"});
    settings.doPreincludeFile = true;
    settings.preincludeFile = "pre.h";
    ASSERT_TRUE(run());
    EXPECT_EQ(states(), ".I.");
    EXPECT_EQ(browseTexts(*document.symbols()), (std::vector<std::string>{"[0]  DEEPER", "[0]  PRE"}));
    EXPECT_EQ(document.symbols()->options(), SYMBOL_TABLE::kPreincludeProcessed);
    EXPECT_TRUE(takeTexts().empty());

    // An empty name costs a note and nothing more: the run goes on without PRE, so the condition
    // fails and all three lines are hidden.
    settings.preincludeFile = "";
    ASSERT_TRUE(run());
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"Failed to read preinclude file name."}));
    EXPECT_EQ(states(), "...");

    settings.preincludeFile = "missing.h";
    ui.answerNo();
    EXPECT_TRUE(run()) << "the answer about the preinclude file does not stop the run";
    EXPECT_EQ(takeTexts(),
              (std::vector<std::string>{"There were errors in opening file missing.h.\nIgnore errors and continue?"}));
}

TEST_F(Runs, CommandLineMacrosAndFilesComeAfterTheUserStringsInEitherMode) {
    dir.write("inc/macros.h", joinLines({"#define FROM_MACROS 1"}));
    dir.write("inc/forced.h", joinLines({"#if FROM_MACROS", "#define FORCED 2", "#endif"}));
    settings.includeDirectories = dir.file("inc");
    settings.userDefines = "GONE=1";
    // False stands for an undefine. GONE comes from the user string, so it can be taken away only
    // if the command line is applied after that string.
    settings.commandLineMacros = {{false, "GONE"}, {true, "F(a)=((a) + 1)"}, {true, "ONE=1"}};
    // The order of the files counts as well: forced.h defines FORCED only when macros.h has been
    // read before it.
    settings.commandLineIncludes = {"macros.h", "forced.h"};
    for (const ExpressionMode mode : {ExpressionMode::Classic, ExpressionMode::Full}) {
        SCOPED_TRACE(static_cast<int>(mode));
        settings.expressionMode = mode;
        // F(1) becomes ((1) + 1), which is 2. Opening the file again in each pass also drops the
        // results of the mode before.
        open("main.c", {"#if !defined(GONE) && FORCED == 2 && ONE", "a", "#endif", "#if F(1) == 2", "b", "#endif"});
        if (mode == ExpressionMode::Classic)
            ui.answerYes(); // the classic evaluator cannot call F
        ASSERT_TRUE(run());
        EXPECT_EQ(states(), ".I..I.");
        EXPECT_EQ(document.symbols()->options(), SYMBOL_TABLE::kPreincludeProcessed);
        // Classic mode leaves the box of its question behind; clearing it keeps the passes apart.
        takeTexts();
    }
}

TEST_F(Runs, AnErrorInACommandLineFileThatIsNotIgnoredStopsTheRun) {
    open("main.c", {"a"});
    settings.includeDirectories = dir.path();
    settings.commandLineIncludes = {dir.file("missing.h")};
    // Unlike the question about a missing preinclude file, this one ends the run when the answer
    // is No. With Yes, below, the same missing file is passed over.
    ui.answerNo();
    EXPECT_FALSE(run());
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"There were errors in opening file " + dir.file("missing.h") +
                                                     ".\nIgnore errors and continue?"}));
    ui.answerYes();
    EXPECT_TRUE(run());
    EXPECT_EQ(takeTexts().size(), 1u);
}

TEST_F(Runs, OnlyASuccessfulRunHandsOverItsResults) {
    open("main.c", {"void f() {", "#if 0", "x", "#endif", "}", "}"});
    ui.answerYes(); // the unmatched }
    ASSERT_TRUE(run());
    takeTexts();
    const Results first = results();
    ASSERT_NE(first.symbols, nullptr);
    EXPECT_EQ(blockTexts(document.blocks()), (std::vector<std::string>{"1+5@0"}));
    EXPECT_EQ(states(), "I...II");

    ui.answerNo();
    EXPECT_FALSE(run());
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"Unmatched } in line 6 of file " +
                                                     document.sourceFile()->path() + ".\nIgnore error and continue?"}));
    // Neither the table nor the blocks nor the map of the refused run may have reached the
    // document.
    EXPECT_TRUE(results() == first);
    EXPECT_EQ(document.hooks.back(), "finished false old blocks");

    ui.answerYes();
    ASSERT_TRUE(run());
    // Both addresses must have changed; if either stayed, that result was not replaced.
    EXPECT_FALSE(results().symbols == first.symbols || results().blocks == first.blocks);
    EXPECT_EQ(document.hooks.back(), "finished true old blocks") << "the hook comes before the hand-over";
}

TEST_F(Runs, ACancelledBackgroundRunKeepsThePreviousResults) {
    open("main.c", {"#if 0", "a", "#endif", "{", "b", "}", "c"});
    ASSERT_TRUE(run());
    const Results first = results();
    EXPECT_EQ(ui.yields, 0) << "a run started in the foreground";

    // Passing a control makes the run take time slices, although the settings still have
    // background processing off.
    BackgroundControl stop(false);
    control = &stop;
    ui.onYield = [&] {
        EXPECT_TRUE(document.processing());
        EXPECT_TRUE(document.sourceFile()->busy);
        EXPECT_EQ(ui.backgroundDepth, 1);
        // The flag is set from inside a slice, as a command handled there would set it. The run
        // has to notice it before a fourth slice, with part of the seven lines still unread.
        if (ui.yields == 3)
            stop.cancelled = 1; // the Stop command
    };
    EXPECT_FALSE(run());
    EXPECT_EQ(ui.yields, 3);
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"User abort."}));
    EXPECT_TRUE(results() == first);
    // These are the states of the first run, still answered by its map.
    EXPECT_EQ(states(), "...IIII");
    EXPECT_FALSE(document.processing());
    EXPECT_FALSE(document.sourceFile()->busy);
    EXPECT_EQ(ui.backgroundDepth, 0);
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_FALSE(fullRunUnderWay());
}

TEST_F(Runs, ACancelDuringThePreincludeFileEndsTheRunWithOneReport) {
    // Three lines here and a cancel in the second slice make the run stop inside this file, before
    // the document's own lines.
    dir.write("inc/pre.h", joinLines({"#define A", "#define B", "#define C"}));
    settings.includeDirectories = dir.file("inc");
    open("main.c", {"a", "b"});
    settings.doPreincludeFile = true;
    settings.preincludeFile = "pre.h";
    BackgroundControl stop(false);
    control = &stop;
    ui.onYield = [&] {
        if (ui.yields == 2)
            stop.cancelled = 1;
    };
    EXPECT_FALSE(run());
    EXPECT_EQ(ui.yields, 2);
    // The cancel has to pass from the preinclude file out through the whole run, and the user must
    // hear of it once, not at each level.
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"User abort."}));
    // No run has succeeded yet, so there is nothing to fall back on: no table and no map, for
    // which the states are an empty string.
    EXPECT_EQ(document.symbols(), nullptr);
    EXPECT_EQ(states(), "");
}

TEST_F(Runs, DeleteSymbolListSettings) {
    open("main.c", {"#define X", "{", "#ifndef X", "a", "#endif", "}", "}"});
    settings.deleteSymbolListAfterProcess = true;
    ui.answerYes(); // the unmatched }
    ASSERT_TRUE(run());
    EXPECT_EQ(document.symbols(), nullptr) << "nothing to browse";
    EXPECT_EQ(states(), "II...II") << "the excluded lines are still known";
    EXPECT_EQ(blockTexts(document.blocks()), (std::vector<std::string>{"2+5@0"}));

    settings.deleteSymbolListAfterProcess = false;
    // The unmatched brace is still there, so this run needs an answer of its own.
    ui.answerYes();
    ASSERT_TRUE(run());
    ASSERT_NE(document.symbols(), nullptr);
    const Results second = results();

    // Freed before the run, whatever comes of it; blocks and map stay with the failed run.
    settings.deleteSymbolListBeforeProcess = true;
    // The No makes the run fail at the last line, long after the old table was freed.
    ui.answerNo();
    EXPECT_FALSE(run());
    EXPECT_TRUE(results() == (Results{nullptr, second.blocks, second.map}));
    takeTexts();
}

TEST_F(Runs, OneFullRunAtATimeAndNoRunOfADocumentBeingProcessed) {
    open("main.c", {"a", "b"});
    testing::RecordingDocument other;
    ASSERT_TRUE(other.openFile(dir.write("other.c", "#define O\n")));
    // This time the slices come from the setting, without a control passed in.
    settings.processBackgroundInitially = true;
    bool tried = false;
    ui.onYield = [&] {
        if (tried)
            return;
        // Set before the nested runs, so that the attempts are made once, however many slices
        // follow.
        tried = true;
        EXPECT_TRUE(fullRunUnderWay());
        // The refusal is silent: no hook of the other document is called, and the check for boxes
        // at the end finds none.
        EXPECT_FALSE(runFull(other, settings, predefines)) << "a second full run does nothing";
        EXPECT_EQ(other.symbols(), nullptr);
        EXPECT_TRUE(other.hooks.empty());
        EXPECT_FALSE(runFull(document, settings, predefines));
        EXPECT_FALSE(runPlain(document, settings)) << "the document is being processed";
        // Taken just before the plain run, so that a slice caused by it would show up as a
        // difference.
        const int yields = ui.yields;
        EXPECT_TRUE(runPlain(other, settings)) << "other documents may be processed meanwhile";
        EXPECT_EQ(ui.yields, yields) << "without a time slice of their own";
        EXPECT_NE(other.symbols(), nullptr);
    };
    ASSERT_TRUE(run());
    EXPECT_TRUE(tried);
    // Four calls are one round of two requests and two releases; the refused runs must not have
    // asked for anything.
    EXPECT_EQ(predefines.calls.size(), 4u) << "asked once, by the one full run";
    EXPECT_TRUE(takeTexts().empty());
}

TEST_F(Runs, NestingCellsComeThroughTheCacheInEitherView) {
    open("main.c", {"#if 0", "x", "#endif", "void f() {", "  if (a) {", "#if 0", "  y", "#endif", "  }", "}", "z"});
    ASSERT_TRUE(run());
    ASSERT_EQ(states(), "...II...III");
    const BLOCK_LIST* blocks = document.blocks();
    ASSERT_EQ(blockTexts(blocks), (std::vector<std::string>{"5+5@1", "4+7@0"}));
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "included lines only");
        document.setShowComplete(complete);
        EXPECT_EQ(document.showComplete(), complete);
        SOURCE_FILE& file = *document.sourceFile();
        for (std::uint32_t line = 1; line <= file.lineCount(); ++line) {
            std::vector<NestingCell> direct(blocks->maxDepth());
            // The block list is asked by real line and the document by the line of the current
            // view; the two answers must agree once the line is translated.
            blocks->nestingCells(file.realLineOf(line), direct.data());
            for (int lookup = 0; lookup < 2; ++lookup) { // a miss, then a hit
                const NestingCell* cells = nullptr;
                ASSERT_EQ(document.nestingCells(line, &cells), 2);
                for (std::uint32_t depth = 0; depth < 2; ++depth) {
                    EXPECT_EQ(cells[depth].kind, direct[depth].kind) << line;
                    EXPECT_EQ(cells[depth].block, direct[depth].block) << line;
                }
            }
        }
    }
    const NestingCell* cells = nullptr;
    ASSERT_EQ(document.nestingCells(3, &cells), 2) << "visible index 3 is real line 9";
    EXPECT_EQ(cells[0].kind, NEST_INSIDE);
    EXPECT_EQ(cells[1].kind, NEST_END);

    document.freeBlocks();
    // No cells may come back from the cache once the blocks they point to are gone.
    EXPECT_EQ(document.nestingCells(3, &cells), 0);
    EXPECT_NE(document.symbols(), nullptr) << "freeing blocks keeps the symbols";
}

TEST_F(Runs, EditsFreeTheSymbolsAndMoveTheBlocksAtTheRealLine) {
    // The blocks start out as 4+3 for f and 10+2 for g. An edit names a line of the view, but the
    // blocks have to move by the real line behind it.
    open("main.c", {"#if 0", "x", "#endif", "void f() {", "  a();", "}", "#if 0", "y", "#endif", "void g() {", "}"});
    ASSERT_TRUE(run());
    ASSERT_EQ(states(), "...III...II");
    document.setShowComplete(false); // visible 1..5 are real 4, 5, 6, 10, 11

    ASSERT_TRUE(document.deleteLine(3)); // the } of f, followed by hidden lines
    EXPECT_EQ(document.symbols(), nullptr);
    EXPECT_EQ(blockTexts(document.blocks()), (std::vector<std::string>{"4+2@0", "9+2@0"}));
    EXPECT_NE(document.sourceFile()->visibleMap(), nullptr);

    ASSERT_TRUE(document.insertLine(false, 2, "}")); // after visible 2, real 5: past the end of f
    EXPECT_EQ(blockTexts(document.blocks()), (std::vector<std::string>{"4+2@0", "10+2@0"}));
    ASSERT_TRUE(document.insertLine(true, 2, "b();")); // before real 5, inside f
    EXPECT_EQ(blockTexts(document.blocks()), (std::vector<std::string>{"4+3@0", "11+2@0"}));
    // A line put before the first line of f lies outside it, so the block moves down by one and
    // does not grow.
    ASSERT_TRUE(document.insertLine(true, 1, "int i;")); // before real 4
    EXPECT_EQ(blockTexts(document.blocks()), (std::vector<std::string>{"5+3@0", "12+2@0"}));
    // Hidden lines lie between the two, so joining them would join lines that are not neighbours;
    // the call refuses and changes nothing.
    EXPECT_FALSE(document.joinLines(5)) << "visible 5 and 6 are real 8 and 12";
    // Both lines of g become one, and its block shrinks to a single line.
    ASSERT_TRUE(document.joinLines(6)); // real 12 and 13
    EXPECT_EQ(blockTexts(document.blocks()), (std::vector<std::string>{"5+3@0", "12+1@0"}));

    const NestingCell* cells = nullptr;
    ASSERT_EQ(document.nestingCells(6, &cells), 1) << "the cache follows the edits";
    EXPECT_EQ(cells[0].kind, NEST_START);
    EXPECT_EQ(cells[0].block->firstLine, 12);
}

TEST_F(Runs, PlainAndContextRunsTakeNoPredefinesAndNoIncludes) {
    dir.write("inc/defs.h", joinLines({"#define FROM_HEADER"}));
    settings.includeDirectories = dir.file("inc");
    settings.processIncludedFiles = true;
    settings.userDefines = "USER";
    // Switched on without a file name, which a full run answers with a note. That no box appears
    // after the plain run shows that it does not look at this setting.
    settings.doPreincludeFile = true;
    settings.symbolHashTableSize = 13;
    open("main.c", {"#include \"defs.h\"", "#if defined(FROM_HEADER) || defined(USER)", "a", "#endif"});
    ASSERT_TRUE(runPlain(document, settings));
    // The include line itself is shown although its file is not read, so the condition finds
    // neither macro.
    EXPECT_EQ(states(), "I...");
    EXPECT_TRUE(predefines.calls.empty());
    EXPECT_EQ(document.symbols()->options(), 0);
    EXPECT_EQ(document.symbols()->size(), 13);
    EXPECT_EQ(document.symbols()->count(), 0u);
    EXPECT_TRUE(takeTexts().empty());

    // The same settings now take effect: the header is read, USER is entered, and the missing
    // preinclude name gets its note.
    ASSERT_TRUE(run());
    EXPECT_EQ(states(), "I.I.");
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"Failed to read preinclude file name."}));
    const IncludeContext context = document.symbols()->findIncludeAtLine(1);
    ASSERT_TRUE(context);

    // The included file as a document of its own, in the context of its include.
    testing::RecordingDocument header;
    ASSERT_TRUE(header.openFile(context.path()));
    ASSERT_TRUE(runInContext(header, context, settings));
    EXPECT_TRUE(header.symbols()->isCopyForIncludedFile());
    EXPECT_EQ(browseTexts(*header.symbols()), (std::vector<std::string>{"[0]  USER", "[1]  FROM_HEADER"}));
    EXPECT_EQ(lineStates(*header.sourceFile()), "I");

    // With the context of its own table (as after opening a nested include), freeing the table
    // before the run must not take away what the copy is made from.
    settings.deleteSymbolListBeforeProcess = true;
    const IncludeContext own = document.symbols()->findIncludeAtLine(1);
    ASSERT_TRUE(runInContext(document, own, settings));
    EXPECT_TRUE(document.symbols()->isCopyForIncludedFile());
    // These are still the calls of the one full run; the two context runs added none.
    EXPECT_EQ(predefines.calls.size(), 4u);
    EXPECT_TRUE(takeTexts().empty());
}

TEST_F(Runs, ADocumentWithoutTextSucceedsAtOnce) {
    // No file is opened, so there is nothing to process: the run reports success without calling a
    // hook or asking for predefines.
    testing::RecordingDocument empty;
    EXPECT_TRUE(runFull(empty, settings, predefines));
    EXPECT_TRUE(predefines.calls.empty());
    EXPECT_TRUE(empty.hooks.empty());
    ASSERT_TRUE(profile().setShowComplete(false));
    EXPECT_FALSE(empty.showComplete()) << "the setting answers without a text file";
}

TEST_F(Runs, ResultsBelongToTheTextTheyWereMadeFrom) {
    open("main.c", {"{", "}"});
    ASSERT_TRUE(run());
    // Opening another file must drop the table and the blocks, since their line numbers refer to
    // the old text.
    ASSERT_TRUE(document.openFile(dir.write("other.c", "int x;\n")));
    EXPECT_EQ(document.symbols(), nullptr);
    EXPECT_EQ(document.blocks(), nullptr);
    ASSERT_TRUE(run());
    document.close(false);
    EXPECT_EQ(document.symbols(), nullptr);
    EXPECT_EQ(document.blocks(), nullptr);
    const NestingCell* cells = nullptr;
    // After closing, the answer is no cells rather than cells of blocks that are gone.
    EXPECT_EQ(document.nestingCells(1, &cells), 0);
}

TEST_F(Runs, NoTableOrBlockListMeansOutOfMemoryAndNothingChanged) {
    open("main.c", {"{", "}"});
    ASSERT_TRUE(run());
    const Results first = results();
    // In classic mode the first two requests of a run are its table and its block list, and losing
    // either ends the run before anything else is done.
    for (unsigned long request : {1ul, 2ul}) {
        allocation_faults::Scope faults;
        allocation_faults::failRequest(request);
        EXPECT_FALSE(run()) << request;
        EXPECT_EQ(takeTexts(), (std::vector<std::string>{"Out of memory!"}));
        EXPECT_TRUE(results() == first);
    }
    EXPECT_EQ(predefines.calls.size(), 4u) << "only the first run got as far as the predefines";
}

TEST_F(Runs, NoFullModeMeansOutOfMemoryRatherThanClassicConditions) {
    settings.expressionMode = ExpressionMode::Full;
    open("main.c", {"#if 'A' == 65", "x", "#endif"});
    ASSERT_TRUE(run());
    const Results first = results();
    // Armed after the first run, so that the requests counted are those of the second.
    allocation_faults::Scope faults;
    allocation_faults::failRequest(1); // the run's first request: its full mode
    EXPECT_FALSE(run());
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"Out of memory!"}));
    EXPECT_TRUE(results() == first);
}

/// Answers every question No and records every box.
class AnsweringUi : public Ui {
public:
    BoxAnswer messageBox(const MessageBoxRequest& request) override {
        texts.push_back(request.text);
        // Real questions are answered No, so a step that asks whether to ignore its failure is not
        // waved through. A box with just an Ok button has no such choice.
        return request.buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::No;
    }
    void beep() override {}
    // Showing adds one and hiding takes one away, so zero after a run means that both were called
    // equally often.
    void setWaitCursor(bool shown) override { waitDepth += shown ? 1 : -1; }
    void setBackgroundCursor(bool shown) override { backgroundDepth += shown ? 1 : -1; }
    bool keyPressed(int) override { return false; }
    void yield() override {}

    std::vector<std::string> texts;
    int waitDepth = 0;
    int backgroundDepth = 0;
};

/// Fails every allocation request of a run in turn, once each, after a first run that succeeded
/// with `expected` line states: each run either succeeds as the first did or fails with a box and
/// the previous results, with no flag, cursor or hook left set; returns how many failed.
unsigned long Runs::failEachRequestOfARun(const std::string& expected) {
    Runs& test = *this;
    // Taken from the run the caller has already made, before any request is refused.
    const std::vector<std::string> expectedSymbols = browseTexts(*test.document.symbols());
    AnsweringUi answers;
    // Takes the place of the scripted user interface until this function returns, since the number
    // of questions is not known beforehand.
    ScopedUi installed(answers);
    unsigned long failures = 0;
    for (unsigned long request = 1;; ++request) {
        // Read anew in each pass, because a run that succeeds replaces the results the next one
        // has to preserve.
        const Results before = test.results();
        const std::size_t hooks = test.document.hooks.size();
        bool succeeded = false;
        {
            // The scope closes before the checks below, which allocate memory themselves and must
            // not be the ones refused.
            allocation_faults::Scope faults;
            allocation_faults::failRequest(request);
            succeeded = test.run();
            if (allocation_faults::attempts() < request)
                break; // the whole run made fewer requests: every step has failed once
        }
        SCOPED_TRACE(request);
        // There is a third outcome: a run may succeed after showing a box, as it does when the
        // preinclude file is given up. Its symbols may then differ, so just the flags and hooks
        // are checked.
        if (succeeded && answers.texts.empty()) {
            EXPECT_EQ(test.states(), expected);
            EXPECT_EQ(browseTexts(*test.document.symbols()), expectedSymbols);
        } else if (!succeeded) {
            ++failures;
            EXPECT_TRUE(test.results() == before);
            EXPECT_FALSE(answers.texts.empty()) << "a failure is reported";
        }
        // A run that fails early may not have reached its starting hook. If it called a hook at
        // all, the last one has to be the finishing one.
        if (test.document.hooks.size() > hooks) {
            EXPECT_EQ(test.document.hooks.back().rfind("finished", 0), 0u) << "a started run is finished";
        }
        // The next pass tells a quiet success from one with a box by this list being empty.
        answers.texts.clear();
        EXPECT_FALSE(test.document.processing());
        EXPECT_FALSE(test.document.sourceFile()->busy);
        EXPECT_FALSE(fullRunUnderWay());
        EXPECT_EQ(answers.waitDepth, 0);
        EXPECT_EQ(answers.backgroundDepth, 0);
    }
    return failures;
}

TEST_F(Runs, RunningOutOfMemoryAtAnyStepLeavesTheResultsAsTheyWere) {
    dir.write("inc/pre.h", joinLines({"#define PRE"}));
    dir.write("inc/one.h", joinLines({"#define ONE 1", "#include <two.h>"}));
    dir.write("inc/two.h", joinLines({"#ifdef PRE", "#define TWO ONE", "#endif"}));
    settings.includeDirectories = dir.file("inc");
    settings.processIncludedFiles = settings.processSystemIncludedFiles = true;
    settings.doPreincludeFile = true;
    settings.preincludeFile = "pre.h";
    // Time slices bring the background side of a run into the test as well.
    settings.processBackgroundInitially = true;
    settings.userDefines = "U=2;V=text";
    predefines.defines = "SYS=1;__STDC__=1";
    // The condition depends on every source of macros: PRE from the preinclude file lets two.h
    // define TWO, which leads to ONE and so to 1, SYS comes from the compiler and U from the user.
    open("main.c", {"#include \"one.h\"", "#if TWO && SYS && U == 2", "void f() {", "  if (x) { y(); }", "}",
                    "#else", "z", "#endif"});
    ASSERT_TRUE(run());
    ASSERT_EQ(states(), "I.III...");
    // The lower bound shows that requests were really refused; a loop that ended at once would
    // otherwise pass.
    EXPECT_GT(failEachRequestOfARun(states()), 20u);
}

TEST_F(Runs, RunningOutOfMemoryAnywhereInAFullModeRunLeavesTheResultsAsTheyWere) {
    // Expansions of every kind, a computed include, a guarded header included twice and
    // `__has_include`: the expander's, the include search's and the macro cache's memory.
    dir.write("inc/one.h", joinLines({"#ifndef ONE_H", "#define ONE_H", "#define CAT(a, b) a ## b",
                                      "#define FIRST(x, ...) x __VA_OPT__(+ 0)", "#define STR(x) #x",
                                      "#define HEADER <two.h>", "#include HEADER", "#endif"}));
    dir.write("inc/two.h", joinLines({"#pragma once", "#define TWO_LONG_ENOUGH_NOT_TO_FIT_IN_PLACE CAT(O, NE)"}));
    settings.includeDirectories = dir.file("inc");
    settings.processIncludedFiles = settings.processSystemIncludedFiles = true;
    settings.processBackgroundInitially = true;
    settings.expressionMode = ExpressionMode::Full;
    predefines.defines = "ONE=1";
    // The long name becomes CAT(O, NE), then ONE, then 1. FIRST adds + 0 because it has a second
    // argument, so the left side is 1, and STR turns its argument into "two.h" for the lookup. The
    // #elif would hold as well, but it follows a taken branch.
    open("main.c", {"#include \"one.h\"", "#include <one.h>", "#include \"two.h\"",
                    "#if FIRST(TWO_LONG_ENOUGH_NOT_TO_FIT_IN_PLACE, 2) == 1 && __has_include(STR(two.h))",
                    "void f() {", "}", "#elif CAT(ON, E)", "z", "#endif"});
    ASSERT_TRUE(run());
    ASSERT_EQ(states(), "III.II...");
    EXPECT_GT(failEachRequestOfARun(states()), 100u);
}

} // namespace
} // namespace znl
