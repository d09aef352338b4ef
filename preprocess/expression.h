// Expression trees of `#if`, `#elif` and macro bodies: node kinds, operators and their precedence.
#pragma once

#include "preprocess/name_scan.h"

#include "platform/core/memory.h"

#include <cstddef>
#include <cstdint>
#include <variant>

namespace znl {

struct EXPRESSION;

/// `EXPRESSION::kind()` values.
enum : std::uint16_t {
    EXPR_BINARY = 0,
    EXPR_UNARY = 1,
    EXPR_LITERAL = 2,
    EXPR_DEFINED = 3,
    EXPR_IDENTIFIER = 4,
};

/// Binary operators (`op` of a binary node). All are left-associative; see `binaryPrecedence`.
enum : std::uint16_t {
    OP_AND = 0,           ///< `&&`, precedence 19
    OP_OR = 1,            ///< `||`, precedence 15
    OP_NOT_EQUAL = 2,     ///< `!=`, precedence 25
    OP_EQUAL = 3,         ///< `==`, precedence 25
    OP_LESS = 4,          ///< `<`, precedence 29
    OP_LESS_EQUAL = 5,    ///< `<=`, precedence 29
    OP_GREATER = 6,       ///< `>`, precedence 29
    OP_GREATER_EQUAL = 7, ///< `>=`, precedence 29
    OP_ADD = 8,           ///< `+`, precedence 35
    OP_SUBTRACT = 9,      ///< `-`, precedence 35
    OP_MULTIPLY = 10,     ///< `*`, precedence 45
    OP_DIVIDE = 11,       ///< `/`, precedence 45
};

/// Unary operators (`op` of a unary node). Their operands are parsed at `kNotOperandPrecedence`
/// and `kSignOperandPrecedence`, so each binds tighter than every binary operator.
enum : std::uint16_t { UNARY_NOT = 0, UNARY_MINUS = 1, UNARY_PLUS = 2 };
inline constexpr int kNotOperandPrecedence = 59;
inline constexpr int kSignOperandPrecedence = 69;

/// The precedence of a binary operator; a larger one binds tighter.
int binaryPrecedence(std::uint32_t op);

/// A tree, or a subtree, with its one owner.
using ExpressionTree = Owned<EXPRESSION>;

struct BinaryRecord {
    std::uint32_t op;
    ExpressionTree left;
    ExpressionTree right;
};

struct UnaryRecord {
    std::uint32_t op;
    ExpressionTree operand;
};

/// `defined NAME` and `defined(NAME)`.
struct DefinedRecord : NameRecord {};
/// A name that the evaluator looks up as a macro.
struct IdentifierRecord : NameRecord {};

/// One node of a tree; a node owns its subtree. The operand lives in the node itself, so a node is
/// one allocation. Nodes are made by the functions below.
struct EXPRESSION {
    /// The alternatives are in the order of the kind values: the kind is the index.
    std::variant<BinaryRecord, UnaryRecord, std::int32_t, DefinedRecord, IdentifierRecord> node;

    std::uint32_t kind() const { return static_cast<std::uint32_t>(node.index()); }
};

/// Each returns the new node, or null when memory is exhausted; the operands go with a failed
/// build, so that a caller never has to clean up after one.
ExpressionTree makeLiteral(std::int32_t value);
ExpressionTree makeUnary(std::uint32_t op, ExpressionTree operand);
ExpressionTree makeBinary(std::uint32_t op, ExpressionTree left, ExpressionTree right);
/// An `EXPR_DEFINED` or `EXPR_IDENTIFIER` node naming the `length` bytes at `name`.
ExpressionTree makeName(std::uint32_t kind, const char* name, std::size_t length, bool called);

} // namespace znl
