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
    if (const auto* b = std::get_if<BinaryRecord>(&node->node))
        return "(" + shape(b->left.get()) + " " + binary[b->op] + " " + shape(b->right.get()) + ")";
    if (const auto* u = std::get_if<UnaryRecord>(&node->node))
        return std::string("(") + unary[u->op] + shape(u->operand.get()) + ")";
    if (const auto* literal = std::get_if<std::int32_t>(&node->node))
        return std::to_string(*literal);
    if (const auto* defined = std::get_if<DefinedRecord>(&node->node))
        return std::string("defined:") + defined->name.get();
    const auto& identifier = std::get<IdentifierRecord>(node->node);
    return std::string(identifier.name.get()) + (identifier.called ? "()" : "");
}

} // namespace znl::testing
