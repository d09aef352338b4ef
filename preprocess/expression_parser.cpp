// Precedence climbing over the operators of preprocessor expressions.
#include "preprocess/expression_parser.h"

#include "preprocess/literals.h"
#include "preprocess/name_scan.h"
#include "preprocess/preprocess_error.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace znl {

namespace {

// `text` is the operator as spelled in the source; `parse` also takes its length as the number of
// characters to step over.
struct BinaryOperator {
    const char* text;
    std::uint32_t op;
};

// Two-character operators first, so that `<=` is not read as `<` before `=`.
constexpr BinaryOperator kBinaryOperators[] = {
    {"&&", OP_AND}, {"||", OP_OR},   {"==", OP_EQUAL},    {"!=", OP_NOT_EQUAL},
    {"<=", OP_LESS_EQUAL}, {">=", OP_GREATER_EQUAL}, {"<", OP_LESS}, {">", OP_GREATER},
    {"+", OP_ADD},  {"-", OP_SUBTRACT}, {"*", OP_MULTIPLY}, {"/", OP_DIVIDE},
};

// Matches only a prefix of `text`, so the caller may pass the rest of the line. A lone `=` or `&`
// fits no entry and gives null.
const BinaryOperator* matchBinaryOperator(const char* text) {
    for (const BinaryOperator& candidate : kBinaryOperators)
        if (std::strncmp(text, candidate.text, std::strlen(candidate.text)) == 0)
            return &candidate;
    return nullptr;
}

/// A parse in progress: `depth` counts the nested parses, `height` is that of the tree returned.
class Parser {
public:
    explicit Parser(ParseError& error) : error_(error) {}
    // Writes `*cursor` and `*height` only on success; after null both are as the caller left them.
    ExpressionTree parse(const char** cursor, int minimumPrecedence, unsigned depth, unsigned* height);

private:
    // `*endsExpression` is set only for a macro invocation, so the caller must initialise it to
    // false.
    ExpressionTree parseOperand(const char** cursor, unsigned depth, unsigned* height, bool* endsExpression);
    ExpressionTree parseParenthesised(const char** cursor, unsigned depth, unsigned* height);
    ExpressionTree parseLiteral(const char** cursor, unsigned* height);
    ExpressionTree parseDefined(const char** cursor, const char* afterKeyword, unsigned* height);
    ExpressionTree parseUnary(const char** cursor, unsigned depth, unsigned* height);
    ExpressionTree parseIdentifier(const char** cursor, unsigned* height, bool* endsExpression);

    /// Null after reporting "Out of memory!" when `node` could not be made.
    ExpressionTree made(ExpressionTree node, const char* position) {
        if (!node)
            error_.report(PreprocessError::OutOfMemory, position);
        return node;
    }
    /// False after reporting when a tree of `height` would be too deep.
    bool shallowEnough(unsigned height, const char* position) {
        // Serves two measures: the nesting on the way down, before more stack is used, and the
        // height of a finished tree. The second is needed because `1+1+1+...` grows a tall
        // left-leaning tree while the nesting stays at one: 1000 terms give height 1000 and pass,
        // 1001 are refused.
        if (height <= kMaxExpressionDepth)
            return true;
        error_.report(PreprocessError::ExpressionTooDeep, position);
        return false;
    }

    // Belongs to the caller; all nested levels of one parse report into this same object.
    ParseError& error_;
};

// Reads one operand, then repeatedly folds an operator and its right side into `result`. The right
// side is parsed with the operator's own precedence as its minimum, so it stops at an equal
// operator: in `8 - 4 - 2` the inner parse returns just 4, and the loop builds (8 - 4) - 2.
ExpressionTree Parser::parse(const char** cursor, int minimumPrecedence, unsigned depth, unsigned* height) {
    const char* p = *cursor;
    if (!shallowEnough(depth, p))
        return nullptr;
    ExpressionTree result = nullptr;
    unsigned resultHeight = 0;
    bool failed = false;
    for (;;) {
        p = skipBlanks(p);
        if (*p == '\0' || *p == ')')
            break;
        if (!result) {
            bool endsExpression = false;
            result = parseOperand(&p, depth, &resultHeight, &endsExpression);
            failed = !result;
            // Only this level stops after an invocation; a parse that called this one for its
            // right side goes on with its own loop.
            if (failed || endsExpression)
                break;
            continue;
        }
        const BinaryOperator* op = matchBinaryOperator(p);
        if (!op) {
            error_.report(PreprocessError::ExpectingBinaryOperator, p);
            failed = true;
            break;
        }
        const int precedence = binaryPrecedence(op->op);
        // `p` still stands on the operator here, so the enclosing level finds it and decides again
        // with its own minimum.
        if (precedence <= minimumPrecedence)
            break;
        p += std::strlen(op->text);
        unsigned rightHeight = 0;
        ExpressionTree right = parse(&p, precedence, depth + 1, &rightHeight);
        // A nested parse that meets the end of the text or a `)` at once returns null without an
        // error, so `1 +` has to be reported here.
        if (!right) {
            error_.report(PreprocessError::ExpectingExpression, skipBlanks(p));
            failed = true;
            break;
        }
        // A leaf has height 1, so `1 + 2 * 3` has a right side of height 2 and a total of 3.
        resultHeight = 1 + std::max(resultHeight, rightHeight);
        result = made(makeBinary(op->op, std::move(result), std::move(right)), p);
        failed = !result || !shallowEnough(resultHeight, p);
        if (failed)
            break;
    }
    // With blank text nothing failed but `result` is null, which gives null with no error
    // reported.
    if (failed || !result)
        return nullptr;
    *cursor = p;
    *height = resultHeight;
    return result;
}

ExpressionTree Parser::parseOperand(const char** cursor, unsigned depth, unsigned* height, bool* endsExpression) {
    const char* p = *cursor;
    if (*p == '(')
        return parseParenthesised(cursor, depth, height);
    if (isDigit(*p) || *p == '\'')
        return parseLiteral(cursor, height);
    // Tested before the identifier case, which would otherwise take `defined` as an ordinary name.
    if (const char* afterKeyword = matchKeyword(p, "defined"))
        return parseDefined(cursor, afterKeyword, height);
    if (*p == '!' || *p == '-' || *p == '+')
        return parseUnary(cursor, depth, height);
    return parseIdentifier(cursor, height, endsExpression);
}

// Starts again at minimum precedence 0, whatever the surrounding operator. The parentheses add a
// nesting level but no node, so `((1))` still has height 1.
ExpressionTree Parser::parseParenthesised(const char** cursor, unsigned depth, unsigned* height) {
    const char* p = *cursor + 1;
    ExpressionTree inner = parse(&p, 0, depth + 1, height);
    p = skipBlanks(p);
    if (!inner) {
        error_.report(PreprocessError::ExpectingExpression, p);
        return nullptr;
    }
    if (*p != ')') {
        error_.report(PreprocessError::ExpectingClosingParenthesis, p);
        return nullptr;
    }
    *cursor = p + 1;
    return inner;
}

ExpressionTree Parser::parseLiteral(const char** cursor, unsigned* height) {
    std::int32_t value = 0;
    const char* end = readLiteral(*cursor, &value);
    if (!end) {
        error_.report(PreprocessError::LiteralExpected, *cursor);
        return nullptr;
    }
    ExpressionTree node = made(makeLiteral(value), *cursor);
    if (node) {
        *cursor = end;
        *height = 1;
    }
    return node;
}

// Accepts both `defined NAME` and `defined(NAME)`, with blanks allowed around the name. The name
// is only stored in the node, not looked up.
ExpressionTree Parser::parseDefined(const char** cursor, const char* afterKeyword, unsigned* height) {
    const char* p = skipBlanks(afterKeyword);
    if (*p == '\0') {
        error_.report(PreprocessError::ExpectingParenthesisOrSymbol, p);
        return nullptr;
    }
    const bool parenthesised = *p == '(';
    if (parenthesised)
        p = skipBlanks(p + 1);
    const char* nameEnd = identifierEnd(p);
    if (!nameEnd) {
        error_.report(PreprocessError::ExpectingSymbol, p);
        return nullptr;
    }
    // Kept apart from `nameEnd` because the cursor must pass the `)` while the name must not
    // include it: `defined( ABC )` stores three characters.
    const char* end = nameEnd;
    if (parenthesised) {
        end = skipBlanks(end);
        if (*end != ')') {
            error_.report(PreprocessError::ExpectingClosingParenthesis, end);
            return nullptr;
        }
        ++end;
    }
    ExpressionTree node = made(makeName(EXPR_DEFINED, p, static_cast<std::size_t>(nameEnd - p), false), p);
    if (node) {
        *cursor = end;
        *height = 1;
    }
    return node;
}

// The operand goes through `parse`, so operators above the given precedence become part of it, and
// repeated signs such as `- - 1` nest one level each and fall under the depth limit.
ExpressionTree Parser::parseUnary(const char** cursor, unsigned depth, unsigned* height) {
    const char sign = **cursor;
    const std::uint32_t op = sign == '!' ? UNARY_NOT : sign == '-' ? UNARY_MINUS : UNARY_PLUS;
    const int precedence = op == UNARY_NOT ? kNotOperandPrecedence : kSignOperandPrecedence;
    const char* p = skipBlanks(*cursor + 1);
    unsigned operandHeight = 0;
    ExpressionTree operand = parse(&p, precedence, depth + 1, &operandHeight);
    if (!operand) {
        error_.report(PreprocessError::ExpectingExpression, p);
        return nullptr;
    }
    ExpressionTree node = made(makeUnary(op, std::move(operand)), p);
    if (node && !shallowEnough(operandHeight + 1, p))
        return nullptr;
    if (node) {
        *cursor = p;
        *height = operandHeight + 1;
    }
    return node;
}

ExpressionTree Parser::parseIdentifier(const char** cursor, unsigned* height, bool* endsExpression) {
    const char* name = *cursor;
    const char* nameEnd = identifierEnd(name);
    if (!nameEnd) {
        error_.report(PreprocessError::ExpectingPreprocessorExpression, name);
        return nullptr;
    }
    const char* end = nameEnd;
    // Blanks before the `(` still make an invocation, as in `F (1)`. For a plain name the cursor
    // stops right after the name, leaving the blanks unread.
    const char* afterBlanks = skipBlanks(nameEnd);
    const bool called = *afterBlanks == '(';
    if (called) {
        // An invocation cannot be expanded here; its arguments are skipped and the evaluation of
        // the identifier fails. Nothing after it is read at this level.
        end = skipParenthesisGroup(afterBlanks);
        if (!end) {
            error_.report(PreprocessError::ExpectingClosingParenthesis, afterBlanks + std::strlen(afterBlanks));
            return nullptr;
        }
        *endsExpression = true;
    }
    // The node's text is the name alone; the skipped arguments leave no trace but the `called`
    // flag.
    ExpressionTree node =
        made(makeName(EXPR_IDENTIFIER, name, static_cast<std::size_t>(nameEnd - name), called), name);
    if (node) {
        *cursor = end;
        *height = 1;
    }
    return node;
}

} // namespace

// The height matters only between nested levels, so it is dropped here.
ExpressionTree parseExpression(const char** cursor, ParseError& error, int minimumPrecedence) {
    unsigned height = 0;
    return Parser(error).parse(cursor, minimumPrecedence, 0, &height);
}

} // namespace znl
