// Building and destroying expression trees.
#include "preprocess/expression.h"

#include "platform/core/memory.h"
#include "preprocess/heap_text.h"

namespace znl {

int binaryPrecedence(std::uint16_t op) {
    static constexpr int precedence[] = {19, 15, 25, 25, 29, 29, 29, 29, 35, 35, 45, 45};
    return op < sizeof precedence / sizeof precedence[0] ? precedence[op] : 0;
}

namespace {
EXPRESSION* makeNode(std::uint16_t kind) {
    auto* node = static_cast<EXPRESSION*>(allocate(sizeof(EXPRESSION)));
    if (node)
        node->kind = kind;
    return node;
}
} // namespace

EXPRESSION* makeLiteral(std::int32_t value) {
    EXPRESSION* node = makeNode(EXPR_LITERAL);
    if (node)
        node->literal = value;
    return node;
}

EXPRESSION* makeUnary(std::uint16_t op, EXPRESSION* operand) {
    EXPRESSION* node = makeNode(EXPR_UNARY);
    if (!node) {
        destroyExpression(operand);
        return nullptr;
    }
    node->unary = {op, operand};
    return node;
}

EXPRESSION* makeBinary(std::uint16_t op, EXPRESSION* left, EXPRESSION* right) {
    EXPRESSION* node = makeNode(EXPR_BINARY);
    if (!node) {
        destroyExpression(left);
        destroyExpression(right);
        return nullptr;
    }
    node->binary = {op, left, right};
    return node;
}

EXPRESSION* makeName(std::uint16_t kind, const char* name, std::size_t length, bool called) {
    char* copy = copyText(name, length);
    EXPRESSION* node = copy ? makeNode(kind) : nullptr;
    if (!node) {
        releaseText(copy);
        return nullptr;
    }
    node->name = {copy, called};
    return node;
}

void destroyExpression(EXPRESSION* expression) {
    if (!expression)
        return;
    switch (expression->kind) {
    case EXPR_BINARY:
        destroyExpression(expression->binary.left);
        destroyExpression(expression->binary.right);
        break;
    case EXPR_UNARY:
        destroyExpression(expression->unary.operand);
        break;
    case EXPR_DEFINED:
    case EXPR_IDENTIFIER:
        releaseText(expression->name.name);
        break;
    default:
        break;
    }
    release(expression);
}

} // namespace znl
