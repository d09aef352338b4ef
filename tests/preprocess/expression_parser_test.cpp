// Parsing expressions: precedence and associativity, where parsing stops, and the message and
// position of every malformed expression.
#include "preprocess/expression_parser.h"

#include "platform/core/memory.h"
#include "platform/core/message_boxes.h"
#include "preprocess/preprocess_error.h"

#include "tests/preprocess/expression_shape.h"
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace znl {
namespace {

using testing::shape;

/// The tree written with every binary and unary node in parentheses.
/// The error state of the last `parse`.
ParseError error;

/// Parses from a fresh error state.
ExpressionTree parse(const char** cursor) {
    // `error` is shared by every test here, and a soft message is dropped when the state is
    // already filled. Without this reset, the failure of one row would hide or distort the message
    // of the next.
    error.clear();
    return parseExpression(cursor, error);
}

// One text and the tree expected from it. `rest` is compared as a string with whatever the cursor
// points at after the parse, so "" means the whole text was consumed, trailing blanks included.
struct ShapeCase {
    const char* text;
    const char* shape;
    const char* rest; ///< what parsing leaves unread
};

// Each expected shape settles one grouping question. `1 - 2 + 3` must become ((1 - 2) + 3), which
// is 2; grouped from the right it would be -4. `1 || 0 && 0` shows that && binds tighter than ||,
// and `!a * 2` that a unary operator takes just the operand next to it. Arguments of `f(...)`
// leave no trace in the shape.
const ShapeCase kShapeCases[] = {
    {"1 - 2 + 3", "((1 - 2) + 3)", ""},
    {"8 / 4 * 2", "((8 / 4) * 2)", ""},
    {"2 + 3 * 4", "(2 + (3 * 4))", ""},
    {"2 * 3 + 4", "((2 * 3) + 4)", ""},
    {"1 || 0 && 0", "(1 || (0 && 0))", ""},
    {"a && b || c", "((a && b) || c)", ""},
    {"1 < 2 == 3 > 4", "((1 < 2) == (3 > 4))", ""},
    {"1 == 2 != 3", "((1 == 2) != 3)", ""},
    {"a <= b >= c", "((a <= b) >= c)", ""},
    {"1 + 2 < 3 && 4", "(((1 + 2) < 3) && 4)", ""},
    {"(1 + 2) * 3", "((1 + 2) * 3)", ""},
    {"-1 + 2", "((-1) + 2)", ""},
    {"- -1", "(-(-1))", ""},
    {"1 - -1", "(1 - (-1))", ""},
    {"!a == b", "((!a) == b)", ""},
    {"!a * 2", "((!a) * 2)", ""},
    {"+x", "(+x)", ""},
    {"'A' + 0x10", "(65 + 16)", ""},
    {"defined X", "defined:X", ""},
    {"defined(X)", "defined:X", ""},
    {"defined ( X )", "defined:X", ""},
    {"!defined(X) && Y", "((!defined:X) && Y)", ""},
    {"defined_x", "defined_x", ""}, // an identifier, not `defined _x`
    {"  7  ", "7", ""},
    // A `)` ends the expression; the caller decides whether it belongs to it.
    {"1 + 2) x", "(1 + 2)", ") x"},
    // A macro invocation ends the expression at its level.
    {"f(1) + 1", "f()", " + 1"},
    {"f ( (a), b ) && 1", "f()", " && 1"},
    {"1 + f(2) * 3", "((1 + f()) * 3)", ""},
};

TEST(ExpressionParser, PrecedenceAssociativityAndWhereParsingStops) {
    for (const ShapeCase& c : kShapeCases) {
        SCOPED_TRACE(c.text);
        const char* cursor = c.text;
        ExpressionTree tree = parse(&cursor);
        // An ASSERT rather than an EXPECT, because `shape` dereferences the node it is given. A
        // failure here ends the test, so the rows after it are not tried.
        ASSERT_NE(tree, nullptr) << messageOf(error.code);
        EXPECT_EQ(shape(tree.get()), c.shape);
        EXPECT_STREQ(cursor, c.rest);
        EXPECT_FALSE(error.failed());
    }
}

// A null tree has two meanings, and this test pins the harmless one: no expression was there, and
// the error state stays empty. A caller therefore has to ask `failed()` before it treats null as
// an error.
TEST(ExpressionParser, NothingToParseIsNoErrorAndLeavesTheCursor) {
    for (const char* text : {"", "   ", ")", "  ) 1"}) {
        SCOPED_TRACE(text);
        const char* cursor = text;
        EXPECT_EQ(parse(&cursor), nullptr);
        // Compares addresses, not characters. For "  ) 1" the cursor must still stand before the
        // blanks, not on the parenthesis.
        EXPECT_EQ(cursor, text);
        EXPECT_FALSE(error.failed());
    }
}

// One malformed text with the error and the place it must report. The offset counts from 0 and may
// equal the length of the text when the error lies at its end, as 3 does for "1 +".
struct MessageCase {
    const char* text;
    PreprocessError error;
    int position; ///< offset of the error position in the text
};

// The offsets show which token gets the blame. In "1 << 2" the first `<` is taken as less-than, so
// the operand is missed at the second one, offset 3. In "1 + 12a" the error points at the start of
// the literal, offset 4, not at the letter that spoils it. In "defined   " the blanks are skipped
// first, which gives 10.
const MessageCase kMessageCases[] = {
    {"A B", PreprocessError::ExpectingBinaryOperator, 2},
    {"1 % 2", PreprocessError::ExpectingBinaryOperator, 2},
    {"1 = 2", PreprocessError::ExpectingBinaryOperator, 2},
    {"1 << 2", PreprocessError::ExpectingPreprocessorExpression, 3},
    {"(1", PreprocessError::ExpectingClosingParenthesis, 2},
    {"(1 2", PreprocessError::ExpectingBinaryOperator, 3},
    {"@", PreprocessError::ExpectingPreprocessorExpression, 0},
    {"1 + ~2", PreprocessError::ExpectingPreprocessorExpression, 4},
    {"defined", PreprocessError::ExpectingParenthesisOrSymbol, 7},
    {"defined   ", PreprocessError::ExpectingParenthesisOrSymbol, 10},
    {"defined(", PreprocessError::ExpectingSymbol, 8},
    {"defined 5", PreprocessError::ExpectingSymbol, 8},
    {"defined(X", PreprocessError::ExpectingClosingParenthesis, 9},
    {"defined(X Y)", PreprocessError::ExpectingClosingParenthesis, 10},
    {"1 +", PreprocessError::ExpectingExpression, 3},
    {"1 + )", PreprocessError::ExpectingExpression, 4},
    {"()", PreprocessError::ExpectingExpression, 1},
    {"!", PreprocessError::ExpectingExpression, 1},
    {"- )", PreprocessError::ExpectingExpression, 2},
    {"08", PreprocessError::LiteralExpected, 0},
    {"1 + 12a", PreprocessError::LiteralExpected, 4},
    {"'ab'", PreprocessError::LiteralExpected, 0},
    {"f(1", PreprocessError::ExpectingClosingParenthesis, 3},
    {"f((1)", PreprocessError::ExpectingClosingParenthesis, 5},
    // The inner, precise message survives the "Expecting expression." of the levels around it.
    {"(1 + (2 3))", PreprocessError::ExpectingBinaryOperator, 8},
    {"1 && (defined)", PreprocessError::ExpectingSymbol, 13},
    {"-(1 + 08)", PreprocessError::LiteralExpected, 6},
};

TEST(ExpressionParser, MessageAndPositionOfEachMalformedExpression) {
    for (const MessageCase& c : kMessageCases) {
        SCOPED_TRACE(c.text);
        const char* cursor = c.text;
        EXPECT_EQ(parse(&cursor), nullptr);
        EXPECT_EQ(cursor, c.text) << "the cursor is restored";
        EXPECT_EQ(error.code, c.error);
        // The subtraction is valid because the reported position points into the very text that
        // was parsed, not into a copy.
        EXPECT_EQ(error.position - c.text, c.position);
    }
}

// ExpectingExpression and ExpectingSymbol are the soft messages: they are stored when nothing has
// been reported yet and dropped otherwise. This lets an outer level report its general message
// after an inner level has failed, without losing the precise one.
TEST(ExpressionParser, SoftMessagesOnlyFillAnEmptyState) {
    const char text[] = "abc";
    ParseError state;
    state.report(PreprocessError::ExpectingExpression, text + 1);
    state.report(PreprocessError::ExpectingSymbol, text + 2);
    EXPECT_EQ(state.code, PreprocessError::ExpectingExpression);
    EXPECT_EQ(state.position, text + 1);
    // A message that isn't soft overwrites the stored one, code and position together.
    state.report(PreprocessError::ExpectingBinaryOperator, text + 2);
    EXPECT_EQ(state.code, PreprocessError::ExpectingBinaryOperator);
    EXPECT_EQ(state.position, text + 2);
    // The position given here lies before the stored one, so what decides is the kind of message
    // and not how far the parser had come.
    state.report(PreprocessError::LiteralExpected, text);
    EXPECT_EQ(state.code, PreprocessError::LiteralExpected) << "every other error replaces";
    state.clear();
    EXPECT_FALSE(state.failed());
    EXPECT_EQ(state.position, nullptr);
}

std::string repeated(const char* piece, unsigned times) {
    std::string text;
    for (unsigned i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(ExpressionParser, NestingBeyondTheLimitIsRefusedInsteadOfExhaustingTheStack) {
    const unsigned limit = kMaxExpressionDepth;
    // Each text is built to reach exactly the limit. With a limit of 3 they would be "((1))", "1 +
    // 1 + 1" and "--1": two nested levels around or above the innermost operand, which is itself
    // the third.
    const std::string deepest[] = {
        repeated("(", limit - 1) + "1" + repeated(")", limit - 1),
        "1" + repeated(" + 1", limit - 1), // a left-leaning chain as high as the limit
        repeated("-", limit - 1) + "1",
    };
    for (const std::string& text : deepest) {
        const char* cursor = text.c_str();
        ExpressionTree tree = parse(&cursor);
        EXPECT_NE(tree, nullptr) << text.substr(0, 20);
    }
    // The chain has just one addition more than the accepted one, so it fixes the exact boundary.
    // The 100000 open parentheses are never closed, yet the depth must be reported rather than the
    // missing parenthesis, which means that parsing stops on the way down.
    const std::string tooDeep[] = {
        repeated("(", 100000),
        repeated("(", limit + 1) + "1" + repeated(")", limit + 1),
        "1" + repeated(" + 1", limit),
        repeated("!", 100000) + "1",
    };
    for (const std::string& text : tooDeep) {
        const char* cursor = text.c_str();
        EXPECT_EQ(parse(&cursor), nullptr) << text.substr(0, 20);
        EXPECT_EQ(error.code, PreprocessError::ExpressionTooDeep);
    }
}

// Fails the first allocation, then the second, and so on, parsing afresh each time, until the
// chosen request lies beyond what the parse needs and a tree comes back. Every allocation of the
// parse is thus the failing one once.
TEST(ExpressionParser, MemoryExhaustionAtAnyNodeReportsOutOfMemoryAndLeaksNothing) {
    allocation_faults::Scope faults;
    const char text[] = "defined(A) || (B + 2) * -C";
    for (unsigned long request = 1;; ++request) {
        // Ends the loop if a parse never succeeds; the text needs far fewer than 100 allocations.
        ASSERT_LT(request, 100u);
        allocation_faults::failRequest(request);
        const char* cursor = text;
        ExpressionTree tree = parse(&cursor);
        // Disarmed before anything is checked, so that a failure still pending cannot strike
        // outside the parse.
        allocation_faults::disarm();
        if (tree) {
            EXPECT_EQ(shape(tree.get()), "(defined:A || ((B + 2) * (-C)))");
            // Success at request n means that n - 1 earlier requests each made the parse fail.
            // Passing 5 proves that at least five allocations were really reached, so the loop
            // cannot succeed at once because the faults had no effect.
            EXPECT_GT(request, 5u) << "every node and name was allocated";
            break;
        }
        EXPECT_EQ(error.code, PreprocessError::OutOfMemory);
        EXPECT_EQ(cursor, text);
    }
}

} // namespace
} // namespace znl
