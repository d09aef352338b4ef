// Building expression trees.
#include "preprocess/expression.h"

#include "preprocess/heap_text.h"

#include <utility>

namespace znl {

int binaryPrecedence(std::uint32_t op) {
    // Indexed by operator value, so the order must follow the `OP_` constants: `OP_MULTIPLY` is 10
    // and finds 45.
    static constexpr int precedence[] = {19, 15, 25, 25, 29, 29, 29, 29, 35, 35, 45, 45};
    // A value past the table gets 0, below every real precedence.
    return op < sizeof precedence / sizeof precedence[0] ? precedence[op] : 0;
}

ExpressionTree makeLiteral(std::int32_t value) { return makeOwned<EXPRESSION>(value); }

ExpressionTree makeUnary(std::uint32_t op, ExpressionTree operand) {
    // The temporary record already owns the operand when the node is allocated, so a failed
    // allocation frees the operand with it.
    return makeOwned<EXPRESSION>(UnaryRecord{op, std::move(operand)});
}

ExpressionTree makeBinary(std::uint32_t op, ExpressionTree left, ExpressionTree right) {
    return makeOwned<EXPRESSION>(BinaryRecord{op, std::move(left), std::move(right)});
}

ExpressionTree makeName(std::uint32_t kind, const char* name, std::size_t length, bool called) {
    OwnedText copy = copyText(name, length);
    if (!copy)
        return nullptr;
    NameRecord record{std::move(copy), called};
    // The alternative chosen here fixes what `kind()` returns; every value but `EXPR_DEFINED`
    // makes an identifier.
    if (kind == EXPR_DEFINED)
        return makeOwned<EXPRESSION>(DefinedRecord{std::move(record)});
    return makeOwned<EXPRESSION>(IdentifierRecord{std::move(record)});
}

} // namespace znl
