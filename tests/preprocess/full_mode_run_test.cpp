// Files processed in full mode: conditions as compilers read them over the run's symbol table,
// lines read as compilers read them, and skipped groups read only for their nesting.
#include "preprocess/run_settings.h"
#include "processing_fixture.h"

namespace znl {
namespace {

using testing::joinLines;
using testing::lineStates;

class FullModeRun : public testing::ProcessingTest {};

struct ModeCase {
    const char* name;
    ExpressionMode mode;
    std::initializer_list<const char*> lines;
    const char* states;
    std::vector<std::string> messages; ///< a piece of each box's text, in order
};

TEST_F(FullModeRun, LineStatesAsCompilersSeeThem) {
    const ModeCase cases[] = {
        {"function-like macros and tokens of a body", ExpressionMode::Full,
         {"#define A 1+1", "#define TWICE(x) ((x) * 2)", "#if A*2 == 3 && TWICE(A) == 4", "yes", "#endif"}, "II.I.", {}},
        {"64-bit conversions", ExpressionMode::Full, {"#if 0xffffffff > 0 && !(-1 < 0u)", "yes", "#endif"}, ".I.", {}},
        {"a comment reads as a blank", ExpressionMode::Full, {"#define A", "#if defined/**/A", "yes", "#endif"}, "I.I.", {}},
        {"a digraph opens a directive", ExpressionMode::Full, {"%:if 0", "no", "%:endif"}, "...", {}},
        {"a byte-order mark before the first directive", ExpressionMode::Full,
         {"\xEF\xBB\xBF#if 0", "no", "#endif"}, "...", {}},
        {"a byte-order mark in classic mode too", ExpressionMode::Classic, {"\xEF\xBB\xBF#if 0", "no", "#endif"}, "...", {}},
        {"a skipped group is read only for nesting", ExpressionMode::Full,
         {"#if 0", "#include", "#ifdef", "#endif", "#define", "#endif", "after"}, "......I", {}},
        {"an elif after a taken branch is not evaluated", ExpressionMode::Full,
         {"#if 1", "a", "#elif 1 / 0", "b", "#endif"}, ".I...", {}},
        {"__LINE__ is the directive's line", ExpressionMode::Full, {"", "#if __LINE__ == 2", "yes", "#endif"}, "I.I.", {}},
        {"variadic macros in classic mode", ExpressionMode::Classic,
         {"#define P(fmt, ...) f(fmt, __VA_ARGS__)", "#define G(args...) args", "#ifdef P", "yes", "#endif"}, "II.I.", {}},
        {"a classic parse error is still reported in a skipped group", ExpressionMode::Classic,
         {"#if 0", "#include", "#endif"}, "...", {"Expecting file name."}},
        {"a condition full mode cannot evaluate asks", ExpressionMode::Full, {"#if 1 / 0", "x", "#endif"}, ".I.",
         {"Don't know how to do evaluation."}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings.expressionMode = c.mode;
        startRun();
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            ui.answer(BoxAnswer::Yes);
        EXPECT_EQ(process(write("main.c", joinLines(c.lines))), 0);
        EXPECT_EQ(lineStates(*file), c.states);
        const std::vector<std::string> texts = takeTexts();
        ASSERT_EQ(texts.size(), c.messages.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_NE(texts[i].find(c.messages[i]), std::string::npos) << texts[i];
    }
}

TEST_F(FullModeRun, HasIncludeAsksTheIncludeSearch) {
    settings.expressionMode = ExpressionMode::Full;
    settings.workingDirectory = dir.path();
    write("sub/present.h", "");
    startRun();
    EXPECT_EQ(process(write("main.c", joinLines({"#if __has_include(<sub/present.h>) && !__has_include(\"absent.h\")",
                                                   "yes", "#endif"}))),
              0);
    EXPECT_EQ(lineStates(*file), ".I.");
}

} // namespace
} // namespace znl
