// The errors gcc reports and goes on past, against gcc: full mode must report them at gcc's lines
// and answer the rest of the file as gcc does, in the file and in a header it includes.
#include "processing_fixture.h"
#include "tests/preprocess/gcc_reference.h"

#include <set>

namespace znl {
namespace {

using testing::joinLines;

// Feeds each faulty source to a full mode run and to gcc and compares what both kept and what both
// complained about. The branches hold marker lines such as m1, and this helper reduces either
// output to the set of its markers, so blank lines and other text do not matter. The test then
// checks the run's messages against a fixed list and against gcc's text, and the main file's error
// lines against gcc's. Every case gets a fresh context, so errors do not carry over from the case
// before.
std::set<std::string> markersIn(const std::vector<std::string>& lines) {
    std::set<std::string> markers;
    // Text from open.h is in gcc's output but not in ours, which is read from the main file alone.
    // It must therefore not begin with m, or the two sets would differ.
    for (const std::string& line : lines)
        if (line.size() > 1 && line[0] == 'm')
            markers.insert(line);
    return markers;
}

// One source for both preprocessors. Markers have to be unique within a case, since a set cannot
// tell which of two equal lines was kept. The messages cover the whole run, those from the header
// included.
struct RecoveryCase {
    const char* name;
    std::string main;
    std::string header; ///< open.h, which the main text may include
    std::vector<std::string> messages; ///< ours, in order
};

using RecoveryAsGcc = testing::ProcessingTest;

TEST_F(RecoveryAsGcc, TheRestOfTheFileIsReadAsGccReadsIt) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    // In the case of groups left open, open.h ends first, so its inner #else is reported before
    // its outer #if, and the main file's #elif comes last. The header defines its name before the
    // open groups end, and m1 shows that the main file is read on as usual after them.
    const std::vector<RecoveryCase> cases = {
        {"#else after #else, taken and not",
         joinLines({"#if 1", "m1", "#else", "m2", "#else", "m3", "#endif", "#if 0", "m4", "#else", "m5", "#else", "m6",
                    "#endif", "m7"}),
         "",
         {"#else after #else", "the conditional began here", "#else after #else", "the conditional began here"}},
        {"#elif after #else, then an #else that is no error",
         joinLines({"#if 0", "m1", "#else", "m2", "#elif 1", "m3", "#else", "m4", "#endif", "#ifdef X", "#elifdef Y",
                    "#else", "m5", "#elifndef Z", "m6", "#endif"}),
         "",
         {"#elif after #else", "the conditional began here", "#elifndef after #else", "the conditional began here"}},
        {"directives of no group",
         joinLines({"m1", "#endif", "m2", "#else", "m3", "#elif 0", "m4", "#elifdef X", "m5"}),
         "",
         {"#endif without #if", "#else without #if", "#elif without #if", "#elifdef without #if"}},
        {"#ifdef without a name holds not, and its #else is taken",
         joinLines({"#ifdef", "m1", "#elifndef X", "m2", "#endif", "#ifndef 1", "m3", "#else", "m4", "#endif",
                    "#if 0", "#elifdef", "m5", "#else", "m6", "#endif", "#if 1", "#elifdef", "#endif", "m7"}),
         "",
         {"no macro name given in #ifdef directive", "macro names must be identifiers",
          "no macro name given in #elifdef directive"}},
        {"groups left open end with their file",
         joinLines({"#include \"open.h\"", "#ifdef NOT_DEFINED_BY_THE_HEADER", "m1", "#endif", "#if 0", "m2", "#elif 1",
                    "m3"}),
         joinLines({"#if 1", "#define NOT_DEFINED_BY_THE_HEADER", "#ifdef NOTHING", "#else", "header text"}),
         {"unterminated #else", "unterminated #if", "unterminated #elif"}},
        {"a bad #define or #undef is left out",
         joinLines({"#define", "#undef", "#define 3 x", "#ifdef x", "m1", "#else", "m2", "#endif"}),
         "",
         {"no macro name given in #define directive", "no macro name given in #undef directive",
          "macro names must be identifiers"}},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const RecoveryCase& c = cases[n];
        SCOPED_TRACE(c.name);
        // A directory for each case keeps one case's open.h from being found by another.
        const std::string root = "case" + std::to_string(n) + "/";
        write(root + "open.h", c.header);
        const std::string main = write(root + "main.c", c.main);
        settings = RunSettings{};
        settings.expressionMode = ExpressionMode::Full;
        // The error list read below belongs to the context, so a new context makes it hold this
        // case's errors alone.
        startRun();
        ASSERT_EQ(process(main), 0);
        EXPECT_TRUE(takeTexts().empty()) << "gcc asks nothing: the run goes on by itself";

        const testing::GccAnswer answer = testing::runGcc(main, false);
        std::vector<std::string> ours;
        const std::string states = testing::lineStates(*file);
        // States are counted from 0 and lines from 1, hence the index line - 1.
        for (std::uint32_t line = 1; line <= states.size(); ++line)
            if (states[line - 1u] == 'I')
                ours.emplace_back(file->realLineText(line));
        EXPECT_EQ(markersIn(ours), markersIn(answer.lines));

        std::vector<std::string> messages;
        std::set<unsigned> mainLines;
        for (const CompilerError& error : run().compilerErrors().all()) {
            messages.push_back(error.message);
            // gcc's error lines are compared with the main file's, so an error in open.h is left
            // out here; its text is still checked through the messages. Being a set, this counts
            // two errors on one line once.
            if (error.fileName == main)
                mainLines.insert(error.line);
            EXPECT_NE(answer.messages.find(error.message), std::string::npos) << error.text();
        }
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(mainLines, answer.errorLines) << answer.messages;
    }
}

} // namespace
} // namespace znl
