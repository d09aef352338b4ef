// Evaluating expressions: 32-bit arithmetic without undefined behaviour, short circuits, and macros
// looked up at a line, with the define-time folding and the guard against self-reference.
#include "preprocess/expression_eval.h"

#include "macro_fixture.h"
#include "preprocess/expression_parser.h"
#include "preprocess/preprocess_error.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace znl {
namespace {

using testing::define;
using testing::makeFunctionMacro;

/// The value of `text` at `line`, or nothing when it does not evaluate. The text must parse whole.
std::optional<std::int32_t> valueOf(const char* text, const SYMBOL_TABLE* symbols = nullptr, std::uint32_t line = 0,
                                    bool defineTime = false) {
    ParseError error;
    const char* cursor = text;
    ExpressionTree tree = parseExpression(&cursor, error);
    EXPECT_NE(tree, nullptr) << text << ": " << messageOf(error.code);
    // The parser moves the cursor past what it read, so anything left over means the text was
    // accepted only in part.
    EXPECT_STREQ(cursor, "") << text;
    std::int32_t value = 0;
    const bool evaluated = evaluate(EvaluationContext{symbols, line}, tree.get(), defineTime, &value);
    // A failed evaluation becomes an empty optional, which never equals a value, so a row can tell
    // failure from a result of 0.
    return evaluated ? std::optional<std::int32_t>(value) : std::nullopt;
}

struct ValueCase {
    const char* text;
    std::optional<std::int32_t> value; ///< nothing: the evaluation fails
};

// Each value is worked out by hand for 32-bit signed wrapping. `65536 * 65536` is 2^32 and leaves
// 0, `0x7FFFFFFF * 2` has the bits 0xFFFFFFFE and reads as -2, and 0xFFFFFFFF is -1, so it is not
// above 0. `3 > 2 > 1` groups from the left into `1 > 1`, and `'A' + '\n'` is 65 + 10.
const ValueCase kArithmeticCases[] = {
    {"1 - 2 + 3", 2},
    {"8 / 4 * 2", 4},
    {"2 + 3 * 4", 14},
    {"1 || 0 && 0", 1},
    {"5 || 0", 1},
    {"(5 || 0) == 1", 1},
    {"2 && 3", 1},
    {"0 && (1 / 0)", 0}, // the right side is not evaluated
    {"1 || 1 / 0", 1},
    {"1 && 1 / 0", std::nullopt},
    {"-1 < 0", 1}, // signed comparison
    {"0xFFFFFFFF == -1", 1},
    {"0xFFFFFFFF > 0", 0},
    {"-7 / 2", -3}, // truncates toward zero
    {"7 / -2", -3},
    {"3 > 2 > 1", 0},
    {"2 >= 2", 1},
    {"2 <= 1", 0},
    {"1 != 2", 1},
    {"!0", 1},
    {"!7", 0},
    {"- -3", 3},
    {"+4", 4},
    {"'A' + '\\n'", 75},
    {"010 + 10UL", 18},
    {"1 / 0", std::nullopt},
    {"5 / (2 - 2)", std::nullopt},
    // Wrapping 32-bit arithmetic: no signed overflow, no trap.
    {"2147483647 + 1", INT32_MIN},
    {"-2147483647 - 2", INT32_MAX},
    {"0x7FFFFFFF * 2", -2},
    {"65536 * 65536", 0},
    {"-(-2147483647 - 1)", INT32_MIN},
    {"(-2147483647 - 1) / -1", INT32_MIN},
    {"(-2147483647 - 1) / 1", INT32_MIN},
    {"2147483648 / -1", INT32_MIN},
    {"-2147483648 / -1 == -2147483648", 1},
};

TEST(ExpressionEval, ArithmeticComparisonsAndShortCircuits) {
    for (const ValueCase& c : kArithmeticCases)
        EXPECT_EQ(valueOf(c.text), c.value) << c.text;
}

/// A table holding macros at lines 1-9 of the top-level file, and LATE at line 50.
class MacroEvaluation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(symbols.get(), nullptr);
        // The definitions below belong to this file, so it is entered first; TearDown leaves it
        // under the same name.
        ASSERT_TRUE(symbols->enterFile("/src/main.c"));
        define(*symbols, 1, "EMPTY");
        define(*symbols, 2, "B", "3");
        define(*symbols, 3, "A", "B");
        // The two kinds of cycle: SELF names itself, while P and Q name each other. P is defined
        // before Q exists, which works because names in a body are looked up only when it is
        // evaluated.
        define(*symbols, 4, "SELF", "SELF + 1");
        define(*symbols, 5, "P", "Q + 1");
        define(*symbols, 5, "Q", "P");
        define(*symbols, 6, makeFunctionMacro("FN", {"x"}, "x + 1"));
        define(*symbols, 7, "TEXT", "int x;");
        define(*symbols, 8, "DIVIDE_BY_ZERO", "1 / 0");
        define(*symbols, 9, "UNDEFINED_THEN", "1");
        // Defined and undefined on the same line, so that a condition further down must find the
        // name gone.
        symbols->undefine(9, "UNDEFINED_THEN", 9);
        define(*symbols, 50, "LATE", "7");
    }
    void TearDown() override { symbols->leaveFile("/src/main.c"); }

    Owned<SYMBOL_TABLE> symbols{SYMBOL_TABLE::create(0, 0)};
};

TEST_F(MacroEvaluation, IdentifiersTakeTheDefinitionInForceAtTheLine) {
    const ValueCase cases[] = {
        {"NOT_DEFINED", 0},
        {"NOT_DEFINED(1)", std::nullopt},
        {"EMPTY", 1},
        {"B", 3},
        {"A", 3}, // through B
        {"A + B * 2", 9},
        {"B(1)", std::nullopt}, // an object-like macro invoked
        {"FN", std::nullopt},
        {"FN(2)", std::nullopt},
        {"TEXT", std::nullopt}, // a body that is no expression
        {"DIVIDE_BY_ZERO", std::nullopt},
        {"SELF", std::nullopt},
        {"P", std::nullopt}, // refers to itself through Q
        {"0 && SELF", 0},
        {"UNDEFINED_THEN", 0},
        {"LATE", 0},
        {"defined(B) && defined A", 1},
        {"defined ( EMPTY )", 1},
        {"defined TEXT", 1},
        {"defined NOT_DEFINED", 0},
        {"defined UNDEFINED_THEN", 0},
        {"defined LATE", 0},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(valueOf(c.text, symbols.get(), 20), c.value) << c.text;
    EXPECT_EQ(valueOf("LATE", symbols.get(), 50), 7);
    EXPECT_EQ(valueOf("defined LATE", symbols.get(), 60), 1);
    EXPECT_EQ(valueOf("A", symbols.get(), 2), 0) << "A is not yet defined at line 2";
    EXPECT_EQ(valueOf("A", symbols.get(), 3), 3);
}

TEST_F(MacroEvaluation, AFailedSelfReferenceLeavesNoMarkBehind) {
    EXPECT_EQ(valueOf("SELF", symbols.get(), 20), std::nullopt);
    EXPECT_EQ(valueOf("P", symbols.get(), 20), std::nullopt);
    // P fails by way of Q, so both must have their kind back; a symbol left changed would spoil
    // later conditions that use it.
    for (const char* name : {"SELF", "P", "Q"})
        EXPECT_EQ(symbols->findInForce(name, 20)->kind(), kExpressionValue) << name;
    EXPECT_EQ(valueOf("A", symbols.get(), 20), 3);
}

TEST_F(MacroEvaluation, DefineTimeEvaluationRefusesEveryName) {
    EXPECT_EQ(valueOf("(1 + 2) * 3", symbols.get(), 20, true), 9);
    EXPECT_EQ(valueOf("B", symbols.get(), 20, true), std::nullopt);
    EXPECT_EQ(valueOf("NOT_DEFINED", symbols.get(), 20, true), std::nullopt);
    EXPECT_EQ(valueOf("defined B", symbols.get(), 20, true), std::nullopt);
    EXPECT_EQ(valueOf("0 && B", symbols.get(), 20, true), 0);
}

TEST(ExpressionEval, FoldingKeepsOnlyBodiesOfLiteralsAndOperators) {
    struct FoldCase {
        const char* body;
        bool folds;
        std::int32_t constant;
    };
    const FoldCase cases[] = {
        {"2 * 3 + 1", true, 7},
        {"-1", true, -1},
        {"'a'", true, 97},
        {"0x7FFFFFFF + 1", true, INT32_MIN},
        {"X + 1", false, 0},
        {"defined(X)", false, 0},
        {"1 / 0", false, 0},
    };
    for (const FoldCase& c : cases) {
        SymbolRef symbol = testing::makeMacro("M", c.body);
        // The macro must start out unfolded, or the checks below would prove nothing about
        // foldConstantBody().
        ASSERT_EQ(symbol->kind(), kExpressionValue) << c.body;
        EXPECT_EQ(foldConstantBody(*symbol), c.folds) << c.body;
        if (c.folds) {
            // Folding replaces the tree with its value: `2 * 3 + 1` becomes the constant 7. A body
            // that names something, or fails like `1 / 0`, keeps its tree, and the definition text
            // survives in both cases.
            EXPECT_EQ(symbol->kind(), kSignedConstant);
            EXPECT_EQ(symbol->constantValue(), c.constant) << c.body;
        } else {
            EXPECT_EQ(symbol->kind(), kExpressionValue) << "the tree stays for each use: " << c.body;
        }
        EXPECT_STREQ(symbol->definitionText.get(), c.body);
    }
    SymbolRef empty = testing::makeMacro("EMPTY");
    // An empty body has no expression to fold, so the call reports false and the kind stays
    // kNoValue.
    EXPECT_FALSE(foldConstantBody(*empty));
    EXPECT_EQ(empty->kind(), kNoValue);
}

TEST(ExpressionEval, WithoutATableEveryNameIsUndefined) {
    EXPECT_EQ(valueOf("X + 2"), 2);
    EXPECT_EQ(valueOf("defined X"), 0);
    EXPECT_EQ(valueOf("X(1)"), std::nullopt);
}

TEST(ExpressionEval, AChainOfMacrosTooLongToExpandFailsInsteadOfExhaustingTheStack) {
    Owned<SYMBOL_TABLE> symbols(SYMBOL_TABLE::create(0, SYMBOL_TABLE::kMaxSize));
    ASSERT_TRUE(symbols->enterFile("/src/chain.c"));
    // Taken from the limit itself, so the last macro stays ten links too deep if the limit
    // changes. M100 must still resolve to 1, which needs a limit that leaves room for a hundred
    // links.
    const unsigned links = kMaxEvaluationDepth + 10;
    define(*symbols, 1, "M0", "1");
    for (unsigned i = 1; i <= links; ++i) {
        const std::string name = "M" + std::to_string(i);
        const std::string body = "M" + std::to_string(i - 1);
        define(*symbols, 1, name.c_str(), body.c_str());
    }
    EXPECT_EQ(valueOf("M100 + 1", symbols.get(), 2), 2);
    const std::string last = "M" + std::to_string(links);
    EXPECT_EQ(valueOf(last.c_str(), symbols.get(), 2), std::nullopt);
    symbols->leaveFile("/src/chain.c");
}

TEST(ExpressionEval, AMacroUsedTwiceInABodyIsEvaluatedOncePerCondition) {
    // A(n) is A(n-1) + A(n-1): evaluating each use anew doubled the work with every level, so
    // `#if A40` would never have ended.
    Owned<SYMBOL_TABLE> symbols(SYMBOL_TABLE::create(0, 0));
    ASSERT_TRUE(symbols->enterFile("/src/doubling.c"));
    define(*symbols, 1, "A0", "1");
    for (int i = 1; i <= 40; ++i) {
        const std::string name = "A" + std::to_string(i);
        const std::string previous = "A" + std::to_string(i - 1);
        define(*symbols, 1, name.c_str(), (previous + " + " + previous).c_str());
    }
    // A(n) is worth 2^n in wrapping arithmetic. A30 / A29 is 2^30 / 2^29 = 2, since each name
    // stands for its value and not for its text; A31 is 2^31, which reads as INT32_MIN, and A40
    // leaves nothing in the low 32 bits.
    EXPECT_EQ(valueOf("A30 / A29", symbols.get(), 2), 2);
    EXPECT_EQ(valueOf("A31", symbols.get(), 2), INT32_MIN);
    EXPECT_EQ(valueOf("A40", symbols.get(), 2), 0);
    // The value is the one of the definitions in force at the condition's line.
    define(*symbols, 3, "A0", "2");
    EXPECT_EQ(valueOf("A20 == 2097152", symbols.get(), 4), 1);
    EXPECT_EQ(valueOf("A20 == 1048576", symbols.get(), 2), 1);
    symbols->leaveFile("/src/doubling.c");
}

} // namespace
} // namespace znl
