// Expression trees written out for test expectations.
#pragma once

#include "preprocess/expression.h"

#include <string>

namespace znl::testing {

/// Binary nodes in parentheses, unary ones as "(op operand)", numbers, `defined:` names, and names
/// with "()" when a parenthesis followed them.
inline std::string shape(const EXPRESSION* node) {
    static const char* const binary[] = {"&&", "||", "!=", "==", "<", "<=", ">", ">=", "+", "-", "*", "/"};
    static const char* const unary[] = {"!", "-", "+"};
    switch (node->kind) {
    case EXPR_BINARY:
        return "(" + shape(node->binary.left) + " " + binary[node->binary.op] + " " + shape(node->binary.right) + ")";
    case EXPR_UNARY:
        return std::string("(") + unary[node->unary.op] + shape(node->unary.operand) + ")";
    case EXPR_LITERAL:
        return std::to_string(node->literal);
    case EXPR_DEFINED:
        return std::string("defined:") + node->name.name;
    default:
        return std::string(node->name.name) + (node->name.called ? "()" : "");
    }
}

} // namespace znl::testing
