// Files processed in full mode: conditions as compilers read them over the run's symbol table,
// lines read as compilers read them, and skipped groups read only for their nesting.
#include "preprocess/run_settings.h"
#include "gcc_reference.h"
#include "processing_fixture.h"

namespace znl {
namespace {

using testing::joinLines;
using testing::lineStates;

// Runs small sources through full mode, and some through classic mode, and checks the state string
// of main.c: one character a line, `I` for included and `.` for the rest. FullModeRun covers
// conditions, the reading of lines and the expansion budget; FullModeIncludes covers how headers
// are found and when they are read again. Header contents are judged indirectly: a header defines
// a macro, and a condition in main.c shows whether and from where it was read. Settings are made
// before the run starts, and the states are read after process().
class FullModeRun : public testing::ProcessingTest {};

struct ModeCase {
    const char* name;
    ExpressionMode mode;
    // An initializer_list does not own its elements. The arrays behind these lists live as long as
    // the `cases` table they are written in, so a ModeCase must not be copied to somewhere that
    // outlives it.
    std::initializer_list<const char*> lines;
    // Conditional directives show `.` even when their group is taken, whereas live `#define` and
    // `#include` lines show `I`: two defines, an `#if`, a kept line and an `#endif` give "II.I.".
    const char* states;
    // Its length is also the number of Yes answers the test queues before processing.
    std::vector<std::string> messages; ///< a piece of each box's text, in order
};

TEST_F(FullModeRun, LineStatesAsCompilersSeeThem) {
    // The first case tells token substitution from value substitution: with A as `1+1`, `A*2` is
    // 1+1*2 = 3, not 4, while TWICE(A) is ((1+1) * 2) = 4. In the second, 0xffffffff is positive
    // only if wider than 32 bits, and -1 < 0u is false because -1 converts to a huge unsigned
    // value.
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
        {"a line comment ended by a backslash goes on with the next line", ExpressionMode::Full,
         {"#if 0", "// comment \\", "#else", "x", "#endif", "y"}, ".....I", {}},
        {"without full mode it does not", ExpressionMode::Classic,
         {"#if 0", "// comment \\", "#else", "x", "#endif", "y"}, "...I.I", {}},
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
        // Answers are queued before process(), which asks its questions while it runs. For `1 / 0`
        // the answer Yes makes the group count as included, hence ".I.".
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            ui.answer(BoxAnswer::Yes);
        EXPECT_EQ(process(write("main.c", joinLines(c.lines))), 0);
        EXPECT_EQ(lineStates(*file), c.states);
        const std::vector<std::string> texts = takeTexts();
        // Must be an ASSERT: the loop below indexes c.messages by the position in texts, and a
        // surplus box would run past its end.
        ASSERT_EQ(texts.size(), c.messages.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_NE(texts[i].find(c.messages[i]), std::string::npos) << texts[i];
    }
}

TEST_F(FullModeRun, HasIncludeAsksTheIncludeSearch) {
    settings.expressionMode = ExpressionMode::Full;
    settings.includeDirectories = dir.path();
    // The file is empty because `__has_include` asks only whether it can be found.
    write("sub/present.h", "");
    startRun();
    EXPECT_EQ(process(write("main.c", joinLines({"#if __has_include(<sub/present.h>) && !__has_include(\"absent.h\")",
                                                   "yes", "#endif"}))),
              0);
    EXPECT_EQ(lineStates(*file), ".I.");
}

} // namespace
} // namespace znl

namespace znl {
namespace {

// Keeps main.c in src/ and the headers in sibling directories, so that each test decides which
// directory can supply a header.
class FullModeIncludes : public testing::ProcessingTest {
protected:
    /// Processes `main` from the tree in full mode with `directories` (relative to the tree) as
    /// the include directories; the states of main.c.
    /// `quoted` are the directories of quoted includes only.
    std::string run(const char* main, std::initializer_list<const char*> directories,
                    std::initializer_list<const char*> quoted = {}) {
        settings.expressionMode = ExpressionMode::Full;
        // The working directory holds nothing but .keep, so a header cannot be found by way of it.
        settings.workingDirectory = dir.file("work");
        write("work/.keep", "");
        // A test may call run() several times on the same settings; without clearing, the
        // directories of the earlier call would still be searched.
        settings.includeDirectories.clear();
        // The directories form one string, each followed by a semicolon. Their order is the search
        // order, which the `#include_next` test depends on.
        for (const char* directory : directories)
            settings.includeDirectories += dir.file(directory) + ";";
        settings.quoteDirectories.clear();
        for (const char* directory : quoted)
            settings.quoteDirectories.push_back(dir.file(directory));
        startRun();
        EXPECT_EQ(process(write("src/main.c", main)), 0);
        return lineStates(*file);
    }
};

TEST_F(FullModeIncludes, AQuotedIncludeIsFoundBesideTheIncluderFirst) {
    write("src/a.h", "#define FROM 1\n");
    write("inc/a.h", "#define FROM 2\n");
    write("inc/b.h", "#include \"a.h\"\n");
    EXPECT_EQ(run("#include \"a.h\"\n#if FROM == 1\nyes\n#endif\n", {"inc"}), "I.I.");
    // b.h lies in inc/, so its "a.h" is inc/a.h; an angled include never looks beside.
    EXPECT_EQ(run("#include <b.h>\n#if FROM == 2\nyes\n#endif\n", {"inc"}), "I.I.");
    // src/a.h lies right beside main.c, yet the angled form must give the 2 of inc/a.h.
    EXPECT_EQ(run("#include <a.h>\n#if FROM == 2\nyes\n#endif\n", {"inc"}), "I.I.");
}

// As gcc -iquote: quoted includes search those directories before the others, angled ones never.
TEST_F(FullModeIncludes, QuoteDirectoriesServeQuotedIncludesOnly) {
    write("quote/q.h", "#define FROM 1\n");
    write("inc/q.h", "#define FROM 2\n");
    const char* quoted = "#include \"q.h\"\n#if FROM == 1\nyes\n#endif\n";
    const char* angled = "#include <q.h>\n#if FROM == 2\nyes\n#endif\n";
    // Here the right result is that nothing is kept: the angled test must fail and the quoted one
    // succeed, which makes both halves of the `||` false.
    const char* tested = "#if __has_include(<only.h>) || !__has_include(\"only.h\")\nno\n#endif\n";
    write("quote/only.h", "");
    EXPECT_EQ(run(quoted, {"inc"}, {"quote"}), "I.I.");
    EXPECT_EQ(run(angled, {"inc"}, {"quote"}), "I.I.");
    EXPECT_EQ(run(tested, {"inc"}, {"quote"}), "...");
    // A plain return, not a skip, because the expectations above have already been checked without
    // gcc.
    if (!testing::gccAvailable())
        return;
    // Puts the same three sources to gcc, with -iquote and -I naming the same directories.
    // `tested` contains no "yes", so for it the second expectation is that none is printed.
    for (const char* source : {quoted, angled, tested}) {
        const std::string path = write("src/main.c", source);
        const testing::GccAnswer gcc = testing::runGcc(path, false, {"-iquote", dir.file("quote"), "-I", dir.file("inc")});
        EXPECT_EQ(gcc.printed("no"), false) << source;
        EXPECT_EQ(gcc.printed("yes"), std::string(source).find("yes") != std::string::npos) << source;
    }
}

// first/n.h includes its own name. The search must resume at second/; starting over would find
// first/n.h again, and M would stay undefined.
TEST_F(FullModeIncludes, IncludeNextGoesOnAfterTheIncludersDirectory) {
    write("first/n.h", "#define N 1\n#include_next <n.h>\n");
    write("second/n.h", "#define M 2\n");
    EXPECT_EQ(run("#include <n.h>\n#if N == 1 && M == 2\nyes\n#endif\n", {"first", "second"}), "I.I.");
}

TEST_F(FullModeIncludes, AMacroGivesTheFileName) {
    write("inc/c.h", "#define C 3\n");
    EXPECT_EQ(run("#define HEADER \"c.h\"\n#include HEADER\n#if C == 3\nyes\n#endif\n", {"inc"}), "II.I.");
    EXPECT_EQ(run("#define HEADER <c.h>\n#include HEADER\n#if C == 3\nyes\n#endif\n", {"inc"}), "II.I.");
}

// The header defines TWICE only if it is read while ONCE is defined, that is on a second reading.
// The two includes are spelled differently, so the file itself must be recognized, not the
// spelling.
TEST_F(FullModeIncludes, PragmaOnceIncludesAFileOnce) {
    write("inc/o.h", "#pragma once\n#ifdef ONCE\n#define TWICE\n#endif\n#define ONCE\n");
    EXPECT_EQ(run("#include \"o.h\"\n#include <o.h>\n#ifdef TWICE\nno\n#endif\n#ifdef ONCE\nyes\n#endif\n", {"inc"}),
              "II....I.");
}

TEST_F(FullModeIncludes, AGuardedHeaderIsSkippedOnlyWhileItsGuardIsDefined) {
    // The guard still counts with a comment before it and blank lines after it. SEEN outlives
    // `#undef G`, so the third include, which is read again, defines TWICE.
    write("inc/g.h", "// guarded\n#ifndef G\n#define G\n#ifdef SEEN\n#define TWICE\n#endif\n#define SEEN\n#endif\n\n");
    // The `#else` makes a second reading matter although E is defined: skipping this header as
    // guarded would lose AGAIN.
    write("inc/e.h", "#ifndef E\n#define E\n#else\n#define AGAIN\n#endif\n");
    EXPECT_EQ(run("#include <g.h>\n#include \"../inc/g.h\"\n#ifdef TWICE\nno\n#endif\n"
                  "#undef G\n#include <g.h>\n#ifdef TWICE\nyes\n#endif\n",
                  {"inc"}),
              "II...II.I.");
    EXPECT_EQ(run("#include <e.h>\n#include <e.h>\n#ifdef AGAIN\nyes\n#endif\n", {"inc"}), "II.I.");
}

TEST_F(FullModeIncludes, AMissingIncludeSaysWhatWasSearched) {
    class Recording : public UiRunQuestions {
    public:
        // Records the question as "file:line name directories" and returns true, so that the
        // missing header is ignored and processing goes on to return 0.
        bool ignoreIncludeNotFound(const LinePlace& includer, const char* name,
                                   const std::vector<std::string>& searched) override {
            text = std::string(includer.fileName) + ":" + std::to_string(includer.physicalLine) + " " + name;
            for (const std::string& directory : searched)
                text += " " + directory;
            return true;
        }
        std::string text;
    } questions;
    settings.expressionMode = ExpressionMode::Full;
    settings.includeDirectories = dir.file("inc");
    write("inc/.keep", "");
    context.reset();
    // Takes the place of startRun() so that the run puts its questions to `questions`; the include
    // search therefore has to be built by hand on the next line.
    context.emplace(settings, questions);
    context->includeSearch().build(settings, questions);
    const std::string main = write("src/main.c", "\n#include \"missing.h\"\nafter\n");
    EXPECT_EQ(process(main), 0);
    EXPECT_EQ(questions.text, main + ":2 missing.h " + dir.file("src") + " " + dir.file("inc"));
}

// Each condition over a doubling chain fits the line's budget, a thousand of them would take
// minutes: the run's budget stops them, and the conditions after it are false with one message.
TEST_F(FullModeRun, TheRunsExpansionBudgetHoldsOverManyConditions) {
    settings.expressionMode = ExpressionMode::Full;
    // Each macro doubles the one before, so A17 becomes 2^17 = 131072 ones joined by 131071 plus
    // signs, 262143 tokens. Counting only these, 65 conditions already exceed the 16777216 of the
    // message, far fewer than the 1000 written here.
    std::vector<std::string> lines{"#define A0 1"};
    for (int i = 1; i <= 17; ++i)
        lines.push_back("#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " + A" + std::to_string(i - 1));
    for (int i = 0; i < 1000; ++i) {
        lines.push_back("#if A17");
        lines.push_back("yes");
        lines.push_back("#endif");
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    startRun();
    EXPECT_EQ(process(write("main.c", text)), 0);
    const std::string states = lineStates(*file);
    // The defines A0 to A17 fill the first 18 lines, so index 18 is the first `#if`.
    const std::size_t firstGroup = 18;
    EXPECT_EQ(states.substr(firstGroup, 3), ".I.") << "the first conditions are read";
    EXPECT_EQ(states.substr(states.size() - 3), "...") << "the last ones are taken as false";
    EXPECT_TRUE(takeTexts().empty()) << "no question for each condition";
    const std::vector<CompilerError>& errors = run().compilerErrors().all();
    // ASSERT, because errors[0] is read next. One entry for hundreds of refused conditions shows
    // that the message is not repeated.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("macro expansion in this run exceeds 16777216 tokens: this and every later "
                                     "condition is taken as false"),
              std::string::npos)
        << errors[0].message;
}

} // namespace
} // namespace znl
