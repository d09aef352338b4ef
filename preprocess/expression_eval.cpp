// Evaluation of expression trees, with 32-bit arithmetic that wraps instead of overflowing.
#include "preprocess/expression_eval.h"

#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"

#include <cstdint>

namespace znl {

namespace {

// Signed overflow is undefined behaviour in C++; the preprocessor's arithmetic wraps, so it is done
// on unsigned values and converted back (a modular conversion).
std::int32_t wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }
std::uint32_t bits(std::int32_t value) { return static_cast<std::uint32_t>(value); }

/// Division truncating toward zero; false for a zero divisor. The one quotient that does not fit,
/// -2147483648 / -1, wraps to -2147483648 as the other operators do (the processor would trap).
bool divide(std::int32_t dividend, std::int32_t divisor, std::int32_t* quotient) {
    if (divisor == 0)
        return false;
    if (divisor == -1)
        *quotient = wrap(0u - bits(dividend));
    else
        *quotient = dividend / divisor;
    return true;
}

bool applyBinary(std::uint32_t op, std::int32_t left, std::int32_t right, std::int32_t* value) {
    switch (op) {
    case OP_EQUAL:
        *value = left == right;
        return true;
    case OP_NOT_EQUAL:
        *value = left != right;
        return true;
    case OP_LESS:
        *value = left < right;
        return true;
    case OP_LESS_EQUAL:
        *value = left <= right;
        return true;
    case OP_GREATER:
        *value = left > right;
        return true;
    case OP_GREATER_EQUAL:
        *value = left >= right;
        return true;
    case OP_ADD:
        *value = wrap(bits(left) + bits(right));
        return true;
    case OP_SUBTRACT:
        *value = wrap(bits(left) - bits(right));
        return true;
    case OP_MULTIPLY:
        *value = wrap(bits(left) * bits(right));
        return true;
    case OP_DIVIDE:
        return divide(left, right, value);
    default:
        return false;
    }
}

/// A number no earlier evaluation of the process had: the mark of the body values it finds.
std::uint64_t newEvaluationNumber() {
    static std::uint64_t last = 0;
    return ++last;
}

class Evaluator {
public:
    Evaluator(const EvaluationContext& context, bool defineTime) : context_(context), defineTime_(defineTime) {}

    bool evaluate(const EXPRESSION* expression, std::int32_t* value) {
        if (!expression || depth_ >= kMaxEvaluationDepth)
            return false;
        ++depth_;
        const bool done = evaluateNode(*expression, value);
        --depth_;
        return done;
    }

private:
    bool evaluateNode(const EXPRESSION& node, std::int32_t* value) {
        if (const auto* literal = std::get_if<std::int32_t>(&node.node)) {
            *value = *literal;
            return true;
        }
        if (const auto* binary = std::get_if<BinaryRecord>(&node.node))
            return evaluateBinary(*binary, value);
        if (const auto* unary = std::get_if<UnaryRecord>(&node.node))
            return evaluateUnary(*unary, value);
        if (defineTime_)
            return false;
        if (const auto* defined = std::get_if<DefinedRecord>(&node.node)) {
            *value = context_.symbols && context_.symbols->isDefined(defined->name.get(), context_.line);
            return true;
        }
        return evaluateIdentifier(std::get<IdentifierRecord>(node.node), value);
    }

    bool evaluateBinary(const BinaryRecord& binary, std::int32_t* value) {
        std::int32_t left = 0, right = 0;
        if (!evaluate(binary.left.get(), &left))
            return false;
        if (binary.op == OP_AND || binary.op == OP_OR) {
            const bool decided = binary.op == OP_AND ? left == 0 : left != 0;
            if (!decided && !evaluate(binary.right.get(), &right))
                return false;
            *value = decided ? binary.op == OP_OR : right != 0;
            return true;
        }
        return evaluate(binary.right.get(), &right) && applyBinary(binary.op, left, right, value);
    }

    bool evaluateUnary(const UnaryRecord& unary, std::int32_t* value) {
        std::int32_t operand = 0;
        if (!evaluate(unary.operand.get(), &operand))
            return false;
        switch (unary.op) {
        case UNARY_NOT:
            *value = operand == 0;
            return true;
        case UNARY_MINUS:
            *value = wrap(0u - bits(operand));
            return true;
        case UNARY_PLUS:
            *value = operand;
            return true;
        default:
            return false;
        }
    }

    bool evaluateIdentifier(const NameRecord& identifier, std::int32_t* value) {
        SYMBOL* symbol = context_.symbols ? context_.symbols->findInForce(identifier.name.get(), context_.line) : nullptr;
        if (!symbol) {
            *value = 0;
            return !identifier.called;
        }
        if (symbol->beingEvaluated)
            return false; // the macro refers to itself, directly or through others
        if (symbol->isFunctionLike() || identifier.called)
            return false;
        if (symbol->hasConstant()) {
            *value = symbol->constantValue();
            return true;
        }
        bool done = false;
        if (symbol->kind() == kExpressionValue) {
            // The definitions in force stay the same during one evaluation, and a body that fails
            // ends it, so a value found once holds for every later use of the name.
            if (symbol->evaluation == number_) {
                *value = symbol->evaluatedValue;
                return true;
            }
            symbol->beingEvaluated = true;
            done = evaluate(symbol->expression(), value);
            symbol->beingEvaluated = false;
            if (done) {
                symbol->evaluation = number_;
                symbol->evaluatedValue = *value;
            }
        }
        if (!done && symbol->kind() == kNoValue && !symbol->definitionText) {
            *value = 1; // `#define NAME` with nothing after it
            return true;
        }
        return done;
    }

    const EvaluationContext& context_;
    const bool defineTime_;
    const std::uint64_t number_ = newEvaluationNumber();
    unsigned depth_ = 0;
};

} // namespace

bool evaluate(const EvaluationContext& context, const EXPRESSION* expression, bool defineTime,
              std::int32_t* value) {
    std::int32_t result = 0;
    if (!Evaluator(context, defineTime).evaluate(expression, &result))
        return false;
    *value = result;
    return true;
}

bool foldConstantBody(SYMBOL& symbol) {
    std::int32_t constant = 0;
    // A body read when first asked for is folded then.
    if (symbol.bodyUnread || symbol.kind() != kExpressionValue || !evaluate(EvaluationContext{}, symbol.expression(), true, &constant))
        return false;
    symbol.setConstant(constant);
    return true;
}

} // namespace znl
