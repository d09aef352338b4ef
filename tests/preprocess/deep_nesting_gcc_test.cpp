// Conditions nested far deeper than the 16-bit evaluator's levels, against gcc: function-like
// macros inside each other's arguments, parentheses, unary operators, at depths past every old
// limit. gcc evaluates them all; so must full mode.
#include "processing_fixture.h"
#include "tests/preprocess/gcc_reference.h"

#include <set>

namespace znl {
namespace {

/// `text` as physical lines of at most 200 characters joined by backslashes, so that the test
/// does not depend on how long a line may be.
std::string spliced(const std::string& text) {
    std::string lines;
    for (std::size_t at = 0; at < text.size(); at += 200)
        lines += (at ? "\\\n" : "") + text.substr(at, 200);
    return lines;
}

std::string repeated(const std::string& text, unsigned times) {
    std::string result;
    for (unsigned i = 0; i < times; ++i)
        result += text;
    return result;
}

using DeepNestingAsGcc = testing::ProcessingTest;

TEST_F(DeepNestingAsGcc, EveryDepthIsEvaluatedAsGccEvaluatesIt) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    struct Nesting {
        const char* open;
        const char* inner;
        const char* close;
        const char* after; ///< what the condition compares the nesting with
    };
    const std::vector<Nesting> shapes = {
        {"INC(", "0", ")", " == %u"},      // each level adds one
        {"ID(", "1", ")", ""},             // each level hands its argument on
        {"NOT(", "0", ")", " == (%u & 1)"}, // each level turns it over
        {"(", "1", ")", ""},               // parentheses alone
        {"- ", "1", "", " == -1 || 1"},    // unary operators
        {"PICK(", "1", ", 0)", ""},        // the first of two arguments
    };
    std::string text = "#define INC(x) ((x) + 1)\n#define ID(x) x\n#define NOT(x) !(x)\n#define PICK(a, b) a\n";
    unsigned marker = 0;
    std::set<std::string> expected;
    for (const unsigned depth : {65u, 129u, 257u, 400u}) {
        for (const Nesting& shape : shapes) {
            char after[32];
            std::snprintf(after, sizeof after, shape.after, depth);
            text += "#if " + spliced(repeated(shape.open, depth) + shape.inner + repeated(shape.close, depth) + after) +
                    "\nm" + std::to_string(marker) + "\n#endif\n";
            expected.insert("m" + std::to_string(marker++));
        }
    }
    const std::string main = write("deep.c", text);
    settings.expressionMode = ExpressionMode::Full;
    startRun();
    ASSERT_EQ(process(main), 0);
    EXPECT_TRUE(takeTexts().empty());

    const testing::GccAnswer answer = testing::runGcc(main, false);
    ASSERT_TRUE(answer.errorLines.empty()) << answer.messages;
    std::set<std::string> ours, gcc(answer.lines.begin(), answer.lines.end());
    const std::string states = testing::lineStates(*file);
    for (std::uint32_t line = 1; line <= states.size(); ++line)
        if (states[line - 1u] == 'I' && file->realLineText(line)[0] == 'm')
            ours.insert(file->realLineText(line));
    std::erase_if(gcc, [](const std::string& line) { return line.empty() || line[0] != 'm'; });
    EXPECT_EQ(gcc, expected);
    EXPECT_EQ(ours, gcc);
}

} // namespace
} // namespace znl
