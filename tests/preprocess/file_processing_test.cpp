// Processing whole files through the scanner and the conditional stack: line states of small
// fixtures, logical lines across physical ones, the questions at the end of the file, braces into
// blocks, CRLF files, and the background control of a full run.
#include "preprocess/file_processing.h"

#include "preprocess/background_control.h"
#include "text/result_codes.h"
#include "processing_fixture.h"
#include "run_fixture.h"

#include <functional>

namespace znl {
namespace {

using testing::joinLines;
using testing::lineStates;

// Adds nothing to the shared fixture; it gives these tests their group name. After `process`, the
// tests read the outcome from the fixture's `file`, `table` and `blocks`, which describe the
// latest run, so anything to be compared across runs must be copied first.
class FileProcessing : public testing::ProcessingTest {};

// `states` has one character per physical line: `I` for a line that is included and `.` for one
// that isn't. Conditional directives normally count as `.`, while an active #define counts as `I`.
struct FixtureCase {
    const char* name;
    std::initializer_list<const char*> lines;
    const char* states; ///< "" when the run fails and the file keeps no map
    std::vector<BoxAnswer> answers;
    std::vector<std::string> messages; ///< a piece of each box's text, in order
    int code;
};

TEST_F(FileProcessing, LineStatesOfSmallFixtures) {
    // In the elif chain both `#elif 1` conditions are true, but the first has already taken the
    // group, so `b` alone is marked. A condition spread over two physical lines marks both with
    // the same state. An #ifdef that can't be parsed and is answered Yes opens no excluded group:
    // all three lines become `I`.
    const FixtureCase cases[] = {
        {"an elif chain", {"#if 0", "a", "#elif 1", "b", "#elif 1", "c", "#else", "d", "#endif"}, "...I.....", {}, {},
         0},
        {"a condition continued on the next line", {"#if 0 \\", "   || 1", "a", "#endif"}, "..I.", {}, {}, 0},
        {"a condition with a block comment across lines", {"#if /* one", "two */ 0", "a", "#endif", "b"}, "....I",
         {}, {}, 0},
        {"a define in an excluded group defines nothing", {"#if 0", "#define A", "#endif", "#ifdef A", "x", "#endif"},
         "......", {}, {}, 0},
        {"a define in force from its line", {"#define A 2", "#if A == 2", "x", "#endif"}, "I.I.", {}, {}, 0},
        {"a parse error answered Yes goes on without the operand",
         {"#ifdef", "a", "#endif"}, "III", {BoxAnswer::Yes}, {"[#ifdef]\nERROR: Expecting symbol.."}, 0},
        {"an open group at the end, going on, asked once on a logical line of two physical lines",
         {"#if 1", "a \\", "b"}, ".II", {BoxAnswer::Yes}, {"LINE: 2/3\nERROR: Unexpected end of file.."}, 0},
        {"an open group at the end, stopping", {"#if 1", "a"}, "", {BoxAnswer::No}, {"Unexpected end of file."}, 1},
        {"a stop in the middle keeps no map", {"#if 1", "#else", "#else", "a"}, "", {}, {"Unexpected ELSE."}, 1},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes come up inside `process`, so the answers have to be queued before it starts,
        // in the order of the questions.
        for (BoxAnswer answer : c.answers)
            ui.answer(answer);
        const std::string path = write("case.c", joinLines(c.lines));
        EXPECT_EQ(process(path), c.code);
        EXPECT_EQ(lineStates(*file), c.states);
        const std::vector<std::string> texts = takeTexts();
        // Must hold before the loop, which uses the same index for both lists. It also catches a
        // question asked twice or not at all.
        ASSERT_EQ(texts.size(), c.messages.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_NE(texts[i].find(c.messages[i]), std::string::npos) << texts[i];
            // `rfind` with position 0 can match nowhere but at the start, so this is a prefix
            // test: each box must open with the file and a line number.
            EXPECT_EQ(texts[i].rfind("FILE: " + path + "  LINE: ", 0), 0u) << texts[i];
        }
        // The flag must be down again after a stopped run as well as after a finished one.
        EXPECT_FALSE(file->busy);
    }
}

// The comment never closes, so the last logical line has no end. Unlike an open #if group, this is
// not a question: no answer is queued, the run stops, and the message has its own form without a
// line number.
TEST_F(FileProcessing, ALogicalLineUnfinishedAtTheEndStops) {
    const std::string path = write("open.c", joinLines({"a", "/* never closed", "b"}));
    EXPECT_EQ(process(path), 1);
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"Unexpected end of file (" + path + ")."}));
    EXPECT_EQ(file->visibleMap(), nullptr);
}

TEST_F(FileProcessing, ASuccessfulRunReplacesTheMapAndAFailedOneKeepsIt) {
    const std::string path = write("map.c", joinLines({"#if 0", "a", "#endif", "b"}));
    ASSERT_EQ(process(path), 0);
    EXPECT_EQ(file->visibleCount(), 1);
    // Kept as a pointer, so that the check after the failed run proves that the same map object is
    // still in place and not just an equal one.
    const VISIBLE_MAP* first = file->visibleMap();
    // Edited into a file with a misplaced #else, it fails the next run and keeps its map.
    ASSERT_TRUE(file->replaceLine(1, "#if 1"));
    ASSERT_TRUE(file->replaceLine(2, "#else"));
    ASSERT_TRUE(file->replaceLine(3, "#else"));
    // Runs on the lines edited in memory: "#if 1", "#else", "#else", "b". The second #else is the
    // misplaced one. The file is passed directly because the path would lead back to the text on
    // disk.
    EXPECT_EQ(processFile(run(), *file, *table, 0, nullptr), kStopped);
    EXPECT_EQ(file->visibleMap(), first);
    EXPECT_EQ(file->visibleCount(), 1);
    EXPECT_EQ(takeTexts().size(), 1u);
}

TEST_F(FileProcessing, DefinitionsAreRecordedInTheEnteredFile) {
    const std::string path = write("defs.c", joinLines({"a", "#define A 1", "#undef A", "#define A 2"}));
    ASSERT_EQ(process(path), 0);
    const SYMBOL* second = table->findInForce("A", 4);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->constantValue(), 2);
    EXPECT_EQ(table->findInForce("A", 3), nullptr);
    EXPECT_EQ(table->nthDefinition("A", 1)->definedAt.line, 2);
}

struct BraceCase {
    const char* name;
    std::initializer_list<const char*> lines;
    std::vector<std::string> blocks;
    std::vector<BoxAnswer> answers;
    std::vector<std::string> messages;
    int code;
};

TEST_F(FileProcessing, BracesOfIncludedTextLinesBecomeBlocks) {
    const BraceCase cases[] = {
        {"braces in literals, comments and excluded lines do not count",
         {"void f() {", "  s = \"{\"; c = '}'; // {", "  /* } */", "#if 0", "  {", "#endif", "}"}, {"1+7@0"}, {}, {}, 0},
        {"a line that closes one block and opens the next", {"if (x) {", "  a;", "} else {", "  b;", "}"},
         {"1+3@0", "3+3@0"}, {}, {}, 0},
        {"nested blocks close innermost first", {"f() {", "  if (x) {", "  }", "}"}, {"2+2@1", "1+4@0"}, {}, {}, 0},
        {"a brace that closes nothing, ignored", {"}", "a {", "}"}, {"2+2@0"}, {BoxAnswer::Yes},
         {"Unmatched } in line 1 of file "}, 0},
        {"a brace that closes nothing, stopping", {"}", "a {", "}"}, {}, {BoxAnswer::No},
         {"Unmatched } in line 1 of file "}, 1},
        {"two braces left open, closed at the end", {"f() {", "  g() {", "x;"}, {"2+2@1", "1+3@0"}, {BoxAnswer::Yes},
         {"Unmatched { in line 2 of file "}, 0},
        {"two braces left open, stopping", {"f() {", "  g() {", "x;"}, {}, {BoxAnswer::No},
         {"Unmatched { in line 2 of file "}, 1},
    };
    for (const BraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (BoxAnswer answer : c.answers)
            ui.answer(answer);
        const std::string path = write("braces.c", joinLines(c.lines));
        EXPECT_EQ(process(path, 0, true), c.code);
        EXPECT_EQ(testing::blockTexts(blocks.get()), c.blocks);
        const std::vector<std::string> texts = takeTexts();
        ASSERT_EQ(texts.size(), c.messages.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], c.messages[i] + path + ".\nIgnore error and continue?");
    }
}

TEST_F(FileProcessing, ALineLikeCloseElseOpenHasBothBlocksInItsCells) {
    ASSERT_EQ(process(write("else.c", joinLines({"if (x) {", "  a;", "} else {", "  b;", "}"})), 0, true), 0);
    // The buffer below is a single cell, which fits one line at one level of nesting, so the depth
    // is made certain first.
    ASSERT_EQ(blocks->maxDepth(), 1);
    NestingCell cell{};
    blocks->nestingCells({3}, &cell);
    EXPECT_EQ(cell.kind, NEST_END_START);
    EXPECT_EQ(cell.endingBlock, &blocks->block(0));
    EXPECT_EQ(cell.block, &blocks->block(1));
}

TEST_F(FileProcessing, CrLfFilesBehaveExactlyLikeLfFiles) {
    // Covers the places where a carriage return could do harm: after the backslash of a continued
    // line, inside a comment across lines, and behind a brace. The first two lines join to `1 +
    // 2`, so the condition `LONG == 3` holds and `f() {` is included.
    const std::initializer_list<const char*> lines = {
        "#define LONG 1 + \\", "  2", "#if LONG == 3 /* a", " comment */", "f() {", "#else", "g() {", "#endif", "}"};
    ASSERT_EQ(process(write("lf.c", joinLines(lines, "\n")), 0, true), 0);
    // Copied now, because the second run replaces what `file` and `blocks` hold.
    const std::string lfStates = lineStates(*file);
    const std::vector<std::string> lfBlocks = testing::blockTexts(blocks.get());
    ASSERT_EQ(process(write("crlf.c", joinLines(lines, "\r\n")), 0, true), 0);
    EXPECT_EQ(lineStates(*file), lfStates);
    EXPECT_EQ(testing::blockTexts(blocks.get()), lfBlocks);
    EXPECT_EQ(lfStates, "II..I...I");
    EXPECT_EQ(lfBlocks, (std::vector<std::string>{"5+5@0"}));
    EXPECT_EQ(table->findInForce("LONG", 9)->constantValue(), 3);
    EXPECT_TRUE(takeTexts().empty());
}

TEST_F(FileProcessing, ABackgroundRunYieldsBeforeEachLogicalLineAndStopsWhenCancelled) {
    const std::string path = write("bg.c", joinLines({"a", "b \\", "c", "d", "e"}));
    testing::SliceUi slices;
    {
        // Lives in an inner scope so that its end can be observed: the background depth is 1 while
        // it exists and must be 0 after the brace.
        BackgroundControl control(false);
        startRun(&control);
        ASSERT_EQ(process(path), 0);
        // Five physical lines make four logical ones, because `b \` and `c` are joined.
        EXPECT_EQ(slices.yields, 4) << "one slice per logical line";
        EXPECT_EQ(slices.backgroundDepth, 1);
    }
    EXPECT_EQ(slices.backgroundDepth, 0) << "the cursor goes with the run";

    // Also replaces the run that was started with the control of the scope above, which no longer
    // exists.
    startRun();
    ASSERT_EQ(process(path), 0) << "a run without a background control never yields";
    EXPECT_EQ(slices.yields, 4);

    BackgroundControl control(false);
    startRun(&control);
    // The counter runs on through the whole test, so the yields of this run are counted from here.
    const int start = slices.yields;
    slices.onYield = [&] {
        if (slices.yields == start + 2)
            control.cancelled = 1; // the Stop command, during the second slice
    };
    const VISIBLE_MAP* previous = file->visibleMap();
    // Called directly to see the result code itself. The yield comes before the line, so the first
    // logical line is processed between yields 1 and 2, and cancelling in the second keeps `b \`
    // from being processed.
    EXPECT_EQ(processFile(run(), *file, *table, 0, nullptr), kUserAbort);
    EXPECT_EQ(slices.yields, start + 2) << "stopped before the second logical line";
    EXPECT_EQ(file->visibleMap(), previous);
    EXPECT_FALSE(file->busy);
}

TEST_F(FileProcessing, EscapeSendsAForegroundRunToTheBackground) {
    const std::string path = write("fg.c", joinLines({"a", "b", "c"}));
    testing::SliceUi slices;
    BackgroundControl control(true);
    startRun(&control);
    // Without a key press a foreground run finishes without yielding once. This is the baseline
    // for the same file below.
    ASSERT_EQ(process(path), 0);
    EXPECT_EQ(slices.yields, 0);
    EXPECT_EQ(slices.backgroundDepth, 0);

    slices.pressKey(kKeyEscape);
    ASSERT_EQ(process(path), 0);
    EXPECT_EQ(control.foreground, 0);
    // Of three lines, the first is processed in the foreground, where the key is noticed; the
    // other two each get a slice.
    EXPECT_EQ(slices.yields, 2) << "the line that found the key still ran in the foreground";
    EXPECT_EQ(slices.backgroundDepth, 1);
}

TEST_F(FileProcessing, ARunInsideATimeSliceDoesNotYield) {
    const std::string outer = write("outer.c", joinLines({"a", "b"}));
    const std::string inner = write("inner.c", joinLines({"x", "y", "z"}));
    testing::SliceUi slices;
    BackgroundControl control(false);
    startRun(&control);
    // -1 means that the inner run has not finished. If an ASSERT in the lambda fails, it leaves
    // the lambda alone, the value stays -1, and the check after the outer run reports it.
    int innerYields = -1;
    slices.onYield = [&] {
        // The hook is called for both yields of the outer run, but the sample is to run in the
        // first one only.
        if (innerYields >= 0)
            return;
        // A run of its own, as the colour dialog's sample starts it: without a control.
        const int before = slices.yields;
        // The nested run gets its own file and its own context, so the file the outer run is
        // working through is untouched; the symbol table is shared.
        SOURCE_FILE sample(8, true);
        ASSERT_EQ(sample.open(inner), 0);
        RunContext sampleRun(settings, uiRunQuestions());
        ASSERT_EQ(processFile(sampleRun, sample, *table, 0, nullptr), 0);
        innerYields = slices.yields - before;
    };
    ASSERT_EQ(process(outer), 0);
    EXPECT_EQ(innerYields, 0);
    // Two slices for the two lines of the outer file, so the three lines of the inner one added
    // none.
    EXPECT_EQ(slices.yields, 2);
}

} // namespace
} // namespace znl
