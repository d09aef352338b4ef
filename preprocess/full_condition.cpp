// Parsing and evaluating full-mode conditions over the tokens the macro expander hands out.
#include "preprocess/full_condition.h"

#include "preprocess/condition_literals.h"
#include "preprocess/stack_room.h"

#include <array>

namespace znl {
namespace {

// One 64-bit pattern serves both integer types of a condition, and `isUnsigned` says how to read
// it. A signed -1 is held as all ones, the same bits as the largest unsigned value, so any code
// where the sign matters must look at the flag or go through `signedBits`.
struct Value {
    std::uint64_t bits = 0;
    bool isUnsigned = false;
    std::int64_t signedBits() const { return static_cast<std::int64_t>(bits); }
};

// Comparisons, logical operators and yes/no questions yield a signed 0 or 1, whatever the
// signedness of their operands.
Value truth(bool value) { return Value{value ? 1u : 0u, false}; }

struct NamedOperator {
    std::string_view name;
    std::string_view spelling;
};

// C++ spells these operators as words; they are never macros there.
constexpr std::array<NamedOperator, 11> kAlternativeTokens{{
    {"and", "&&"}, {"or", "||"}, {"not", "!"}, {"bitand", "&"}, {"bitor", "|"}, {"xor", "^"},
    {"compl", "~"}, {"not_eq", "!="}, {"and_eq", "&="}, {"or_eq", "|="}, {"xor_eq", "^="},
}};

struct HasOperator {
    std::string_view name;
    HasQuestion question;
};

// A name added here must begin with two underscores, because `hasOperator` turns away all others
// before it reads the table. A new question also counts as offered by default unless
// `operatorOffered` excludes it.
constexpr std::array<HasOperator, 6> kHasOperators{{
    {"__has_attribute", HasQuestion::Attribute},
    {"__has_cpp_attribute", HasQuestion::CppAttribute},
    {"__has_c_attribute", HasQuestion::CAttribute},
    {"__has_builtin", HasQuestion::Builtin},
    {"__has_feature", HasQuestion::Feature},
    {"__has_extension", HasQuestion::Extension},
}};

/// Every operator and special macro of the compilers is spelled with two underscores first.
bool reserved(std::string_view name) { return name.size() > 2 && name[0] == '_' && name[1] == '_'; }

// Finds the table entry for a name, or null. The entry lives as long as the program, so callers
// may keep the pointer. A match does not mean that the operator is available: callers still have
// to ask `operatorOffered`.
const HasOperator* hasOperator(std::string_view name) {
    if (!reserved(name))
        return nullptr;
    for (const HasOperator& entry : kHasOperators)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

/// Binary operators by precedence, loosest first (`?:` and `,` are parsed apart); -1 for a token
/// that is none. Asked after every operand, so it reads the spelling instead of searching a table.
int binaryPrecedence(const PpToken& token) {
    // Longer punctuators such as `<<=` are refused here, so below an absent second character,
    // marked by '\0', means a one-character operator. `<` and `<=` give 7, `<<` gives 8, and `|=`
    // gives -1 because its second character is neither absent nor `|`.
    if (token.kind != PpTokenKind::Punctuator || token.text.size() > 2)
        return -1;
    const char first = token.text[0];
    const char second = token.text.size() == 2 ? token.text[1] : '\0';
    switch (first) {
    case '|': return second == '|' ? 1 : second ? -1 : 3;
    case '&': return second == '&' ? 2 : second ? -1 : 5;
    case '^': return second ? -1 : 4;
    case '=': return second == '=' ? 6 : -1;
    case '!': return second == '=' ? 6 : -1;
    case '<': return second == '<' ? 8 : second == '=' || !second ? 7 : -1;
    case '>': return second == '>' ? 8 : second == '=' || !second ? 7 : -1;
    case '+':
    case '-': return second ? -1 : 9;
    case '*':
    case '/':
    case '%': return second ? -1 : 10;
    default: return -1;
    }
}

// The result keeps the signedness of `left` alone; `count` does not take part in the conversion
// that `apply` makes for arithmetic operators. Thus `1 << 2u` stays signed.
Value shift(Value left, Value count, bool toLeft) {
    // gcc shifts the other way for a negative count, and fills with the sign past the width.
    if (!count.isUnsigned && count.signedBits() < 0) {
        // `8 << -2` becomes `8 >> 2`, which is 2. Negating in unsigned arithmetic is defined even
        // for the most negative count, which then falls under the width test below.
        toLeft = !toLeft;
        count.bits = 0 - count.bits;
    }
    const bool negative = !left.isUnsigned && left.signedBits() < 0;
    // Shifting a 64-bit value by 64 or more is undefined in C++, so these counts are answered
    // without a shift: `1 << 64` is 0 and `-1 >> 70` stays -1.
    if (count.bits >= 64) {
        left.bits = !toLeft && negative ? ~std::uint64_t{0} : 0;
    } else if (toLeft) {
        left.bits <<= count.bits;
    } else if (negative) {
        // An arithmetic right shift built from unsigned operations: the complement brings in
        // zeros, and complementing back turns them into sign bits. For -8 shifted by 1, the
        // complement is 7, 7 >> 1 is 3, and the complement of 3 is -4.
        left.bits = ~(~left.bits >> count.bits);
    } else {
        left.bits >>= count.bits;
    }
    return left;
}

// Without a questions object the answer is the same as the default of
// `ConditionQuestions::offers`. The two must agree, or a condition would change its meaning merely
// by being given an object that overrides nothing.
bool operatorOffered(HasQuestion question, const ConditionQuestions* questions) {
    return questions ? questions->offers(question) : question != HasQuestion::Feature && question != HasQuestion::Extension;
}

// A recursive-descent parser that computes the value while it reads, without building a tree.
// `token_` holds one token of lookahead: a parse method starts with its first token there and, on
// success, leaves the token that follows its text. The `evaluated` flag is passed down so that
// skipped operands are still parsed but may divide by zero. `run` consumes the expander's tokens,
// so a parser serves for one condition.
class ConditionParser {
public:
    ConditionParser(std::string_view text, const MacroLookup& macros, const FullConditionOptions& options)
        : options_(options), macros_(macros),
          expander_(macros, tokenizeLine(text, options.language), options.language, options.tokenBudget,
                    options.runBudget) {}

    FullConditionResult run() {
        FullConditionResult result;
        advance();
        Value value;
        // An expansion that fails on the first token also ends the input. It goes on to
        // `parseComma`, which fails at once, and `fail` keeps the expander's message instead of
        // calling the expression empty.
        if (atEnd_ && error_.empty())
            fail("#if with no expression");
        else if (parseComma(true, &value) && !atEnd_)
            failAtToken();
        // The error text decides, not the result of `parseComma`: when expansion fails just after
        // a complete operand, the parser sees an ordinary end and returns true, although an error
        // is recorded.
        if (!error_.empty()) {
            result.error = error_;
            return result;
        }
        result.evaluated = true;
        result.bits = value.bits;
        result.isUnsigned = value.isUnsigned;
        return result;
    }

private:
    bool cplusplus() const { return options_.language.cplusplus; }

    // Loads the next token; `expand` false takes it without macro expansion, as operands of
    // `defined` and similar operators need. Running out and failing to expand both set `atEnd_`,
    // and only the second records an error.
    void advance(bool expand = true) {
        atEnd_ = !expander_.next(&token_, expand);
        if (atEnd_) {
            if (!expander_.error().empty())
                fail(expander_.error());
            // Some callers test `token_` without first testing `atEnd_`, as the check for `()`
            // does, so the last token read must not remain here.
            token_ = PpToken{};
            return;
        }
        // The words are turned into punctuators at this one place, so the parse methods compare
        // only symbols. As a result, `defined(and)` in C++ is refused because its operand is no
        // longer an identifier.
        if (cplusplus() && token_.kind == PpTokenKind::Identifier) {
            for (const NamedOperator& named : kAlternativeTokens) {
                if (token_.text == named.name) {
                    token_.kind = PpTokenKind::Punctuator;
                    token_.text = named.spelling;
                }
            }
        }
    }

    // The first message wins, since later failures are usually consequences of it. The result is
    // false in every case, so a parse method can record an error and leave in one `return`.
    bool fail(std::string_view message) {
        if (error_.empty())
            error_ = message;
        return false;
    }

    // Names the reason why a complete expression is followed by more text: `1 )` lacks an opening
    // parenthesis, `1 : 2` lacks a `?`, and `1 2` lacks an operator before "2".
    bool failAtToken() {
        if (token_.is(")"))
            return fail("missing '(' in expression");
        if (token_.is(":"))
            return fail("':' without preceding '?'");
        return fail("missing binary operator before token \"" + token_.text + "\"");
    }

    bool expect(std::string_view spelling, const char* message) {
        if (!atEnd_ && token_.is(spelling))
            return true;
        return fail(message);
    }

    // Each right operand overwrites `value`, so the last one gives both value and signedness: `(1,
    // 0)` is false.
    bool parseComma(bool evaluated, Value* value) {
        if (!parseConditional(evaluated, value))
            return false;
        while (!atEnd_ && token_.is(",")) {
            advance();
            if (atEnd_)
                return fail("operator ',' has no right operand");
            if (!parseConditional(evaluated, value))
                return false;
        }
        return true;
    }

    bool parseConditional(bool evaluated, Value* value) {
        // Parentheses and operators nest as deep as memory allows: past one stack the reading
        // goes on on another (preprocess/stack_room.h).
        bool done = false;
        if (!withStackRoom([&] { done = parseConditionalAtDepth(evaluated, value); }))
            return fail("expression nested too deeply");
        return done;
    }

    bool parseConditionalAtDepth(bool evaluated, Value* value) {
        // Level 1 is the loosest binary operator, so the whole of `a || b` is read as the
        // condition before a `?` is looked for.
        if (!parseBinary(1, evaluated, value))
            return false;
        if (atEnd_ || !token_.is("?"))
            return true;
        advance();
        const bool condition = value->bits != 0;
        Value whenTrue, whenFalse;
        if (atEnd_)
            return fail("operator '?' has no right operand");
        // Both branches are always parsed, so a syntax error in the branch not chosen is still
        // reported. The middle may hold commas, as if it stood in parentheses: `1 ? 2, 3 : 4` is
        // 3.
        if (!parseComma(evaluated && condition, &whenTrue))
            return false;
        if (!expect(":", "'?' without following ':'"))
            return false;
        advance();
        if (atEnd_)
            return fail("operator ':' has no right operand");
        // Recursing here groups to the right: in `a ? b : c ? d : e` the false branch is the whole
        // of `c ? d : e`.
        if (!parseConditional(evaluated && !condition, &whenFalse))
            return false;
        *value = condition ? whenTrue : whenFalse;
        // The branch not taken still affects the type: `1 ? -1 : 0u` yields all ones, read as
        // unsigned.
        value->isUnsigned = whenTrue.isUnsigned || whenFalse.isUnsigned;
        return true;
    }

    // Precedence climbing: reads an operand, then takes operators as long as they bind at least as
    // tightly as `minimum`. The token that stops the loop is left for the caller. A token that is
    // no binary operator has precedence -1 and always stops it.
    bool parseBinary(int minimum, bool evaluated, Value* value) {
        if (!parseUnary(evaluated, value))
            return false;
        for (;;) {
            if (atEnd_)
                return true;
            const int precedence = binaryPrecedence(token_);
            if (precedence < minimum)
                return true;
            // Copied because `advance` replaces the token, while the spelling is still needed for
            // the message and for `apply`.
            const EngineString op = token_.text;
            advance();
            if (atEnd_)
                return fail("operator '" + op + "' has no right operand");
            // Once a side is skipped, everything nested in it is skipped too. In `0 && 1 / 0` the
            // right side is read with the flag false, so the division raises no error.
            const bool rightEvaluated =
                evaluated && !(op == "&&" && value->bits == 0) && !(op == "||" && value->bits != 0);
            Value right;
            // Asking for one level tighter makes equal operators group to the left. In `10 - 4 -
            // 3` the right operand stops after 4, 6 is stored in `value`, and the loop then
            // subtracts 3 to give 3.
            if (!parseBinary(precedence + 1, rightEvaluated, &right))
                return false;
            if (!apply(op, evaluated, value, right))
                return false;
        }
    }

    // Replaces `left` with the result. Logical operators and shifts return before the common
    // signedness is worked out, because their result type does not follow from both operands.
    bool apply(std::string_view op, bool evaluated, Value* left, Value right) {
        if (op == "&&") {
            *left = truth(left->bits != 0 && right.bits != 0);
            return true;
        }
        if (op == "||") {
            *left = truth(left->bits != 0 || right.bits != 0);
            return true;
        }
        if (op == "<<" || op == ">>") {
            *left = shift(*left, right, op == "<<");
            return true;
        }
        const bool isUnsigned = left->isUnsigned || right.isUnsigned;
        const std::uint64_t a = left->bits, b = right.bits;
        const auto sa = static_cast<std::int64_t>(a), sb = static_cast<std::int64_t>(b);
        if (op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=") {
            // One unsigned operand makes the comparison unsigned: `-1 > 1u` is true because -1 is
            // read as the largest value. `==` and `!=` need only the bits.
            const bool less = isUnsigned ? a < b : sa < sb;
            const bool greater = isUnsigned ? a > b : sa > sb;
            const bool result = op == "==" ? a == b : op == "!=" ? a != b : op == "<" ? less : op == ">" ? greater
                                : op == "<=" ? !greater : !less;
            *left = truth(result);
            return true;
        }
        left->isUnsigned = isUnsigned;
        if (op == "/" || op == "%") {
            if (b == 0) {
                // In a skipped operand, 0 stands in for the quotient so that parsing can go on.
                // The operator that skipped it does not use the number: `1 || 1 / 0` is 1 whatever
                // the right side holds.
                left->bits = 0;
                return !evaluated || fail("division by zero in #if");
            }
            if (isUnsigned)
                left->bits = op == "/" ? a / b : a % b;
            else if (sb == -1) // INTMAX_MIN / -1 wraps, as gcc's does
                left->bits = op == "/" ? 0 - a : 0;
            else
                left->bits = static_cast<std::uint64_t>(op == "/" ? sa / sb : sa % sb);
            return true;
        }
        // The two-character operators have all returned by now, so the first character is enough.
        // Unsigned arithmetic serves both types because the low 64 bits come out the same: `2 - 3`
        // is all ones, which reads as -1 when signed.
        switch (op[0]) {
        case '+': left->bits = a + b; break;
        case '-': left->bits = a - b; break;
        case '*': left->bits = a * b; break;
        case '&': left->bits = a & b; break;
        case '|': left->bits = a | b; break;
        case '^': left->bits = a ^ b; break;
        default: return fail("token \"" + std::string(op) + "\" is not valid in preprocessor expressions");
        }
        return true;
    }

    bool parseUnary(bool evaluated, Value* value) {
        if (atEnd_)
            return fail("#if with no expression");
        bool done = false;
        // Signs and `!` recurse straight back into this method without passing through
        // `parseConditional`, so a long run such as `!!!!x` needs its own check for stack room.
        if (!withStackRoom([&] { done = parseUnaryAtDepth(evaluated, value); }))
            return fail("expression nested too deeply");
        return done;
    }

    bool parseUnaryAtDepth(bool evaluated, Value* value) {
        if (token_.kind == PpTokenKind::Punctuator) {
            const EngineString op = token_.text;
            if (op == "+" || op == "-" || op == "~" || op == "!") {
                advance();
                if (atEnd_)
                    return fail("operator '" + op + "' has no right operand");
                // The operand is another unary expression, not a binary one, so `-1 + 2` negates
                // only the 1 and gives 1. `-` and `~` keep the operand's signedness, while `!`
                // always gives a signed result.
                if (!parseUnary(evaluated, value))
                    return false;
                if (op == "-")
                    value->bits = 0 - value->bits;
                else if (op == "~")
                    value->bits = ~value->bits;
                else if (op == "!")
                    *value = truth(value->bits == 0);
                return true;
            }
            if (op == "(") {
                advance();
                // When the input ended through an expansion error, control falls through to
                // `parseComma`, which returns false with that error kept.
                if (atEnd_ && error_.empty())
                    return fail("missing ')' in expression");
                if (token_.is(")"))
                    return fail("missing expression between '(' and ')'");
                if (!parseComma(evaluated, value) || !expect(")", "missing ')' in expression"))
                    return false;
                advance();
                return true;
            }
            if (op == "#")
                return parseAssertion(value);
            // `+` and `-` were taken as signs above, so this catches operators that cannot begin
            // an operand, such as the `*` in `* 2`.
            if (binaryPrecedence(token_) >= 0 || op == "?" || op == ":" || op == ",")
                return fail("operator '" + op + "' has no left operand");
            if (op == ")")
                return fail("missing expression between '(' and ')'");
            return fail("token \"" + op + "\" is not valid in preprocessor expressions");
        }
        if (token_.kind == PpTokenKind::Number || token_.kind == PpTokenKind::CharLiteral) {
            const ConditionConstant constant =
                token_.kind == PpTokenKind::Number
                    ? readIntegerConstant(token_.text, cplusplus())
                    : readCharacterConstant(token_.text, options_.charIsSigned, cplusplus());
            // A malformed constant is an error even in an operand that is skipped, because
            // `evaluated` is not consulted here.
            if (!constant.error.empty())
                return fail(constant.error);
            *value = Value{constant.bits, constant.isUnsigned};
            advance();
            return true;
        }
        if (token_.kind == PpTokenKind::Identifier)
            return parseIdentifier(value);
        return fail("token \"" + token_.text + "\" is not valid in preprocessor expressions");
    }

    bool parseIdentifier(Value* value) {
        const EngineString name = token_.text;
        if (name == "defined")
            return parseDefined(value);
        if (name == "__has_include" || name == "__has_include_next")
            return parseHasInclude(name == "__has_include_next", value);
        // An operator that is not offered is treated as a plain identifier with value 0. In
        // `__has_feature(x)` the parenthesis is then left over, and `run` reports a missing binary
        // operator before "(".
        if (const HasOperator* has = hasOperator(name); has && offers(has->question))
            return parseHas(*has, value);
        *value = truth(cplusplus() && name == "true");
        advance();
        return true;
    }

    bool offers(HasQuestion question) const { return operatorOffered(question, options_.questions); }


    // The operand of `defined` is read unexpanded, also when the `defined` came out of a macro.
    bool parseDefined(Value* value) {
        // Expansion must be off for the name, or a defined macro would be replaced before it could
        // be looked up. It is switched on again only for the token after the operand.
        advance(false);
        const bool parenthesised = !atEnd_ && token_.is("(");
        if (parenthesised)
            advance(false);
        if (atEnd_ || token_.kind != PpTokenKind::Identifier)
            return fail("operator \"defined\" requires an identifier");
        *value = truth(macros_.find(token_.text) != nullptr || isBuiltinMacro(token_.text, options_.questions));
        if (parenthesised) {
            advance(false);
            if (!expect(")", "missing ')' after \"defined\""))
                return false;
        }
        advance();
        return true;
    }

    bool parseHasInclude(bool next, Value* value) {
        const EngineString op = token_.text;
        advance(false);
        if (!expect("(", ("missing '(' before \"" + op + "\" operand").c_str()))
            return false;
        advance(false);
        // `<name>` and `"name"` stand as written; anything else is expanded first, then read the same way.
        const bool written = !atEnd_ && (token_.is("<") || token_.kind == PpTokenKind::StringLiteral);
        if (!written && !atEnd_) {
            // The token was read unexpanded to see how the operand begins. Handing it back and
            // reading it again lets a macro there expand to `<name>` or `"name"`.
            expander_.pushBack(token_);
            advance();
        }
        const bool expand = !written;
        EngineString header;
        bool angled = false;
        // The first character is checked because a string literal may carry a prefix; `L"a.h"`
        // ends in the error below. Dropping both quotes turns `"a.h"` into `a.h`.
        if (!atEnd_ && token_.kind == PpTokenKind::StringLiteral && token_.text.front() == '"') {
            header = token_.text.substr(1, token_.text.size() - 2);
        } else if (!atEnd_ && token_.is("<")) {
            angled = true;
            // The name arrives as separate tokens and is joined again, with a single blank where
            // the source had space between them. Blanks right after `<` are dropped because
            // `header` is still empty then.
            for (advance(expand); !atEnd_ && !token_.is(">"); advance(expand)) {
                if (token_.spaceBefore && !header.empty())
                    header.push_back(' ');
                header += token_.text;
            }
            if (atEnd_)
                return fail("missing terminating > character");
        } else {
            return fail("operator \"" + op + "\" requires a header-name");
        }
        advance(expand);
        if (!expect(")", ("missing ')' after \"" + op + "\" operand").c_str()))
            return false;
        *value = truth(options_.questions && options_.questions->hasInclude(header, angled, next));
        advance();
        return true;
    }

    // gcc's `#predicate(answer)` and `#predicate`; neither is expanded.
    bool parseAssertion(Value* value) {
        advance(false);
        if (atEnd_)
            return fail("assertion without predicate");
        if (token_.kind != PpTokenKind::Identifier)
            return fail("predicate must be an identifier");
        // Saved before the next read replaces the token, since the question can be asked only
        // after any answer has been collected.
        const EngineString predicate = token_.text;
        advance(false);
        EngineString answer;
        if (!atEnd_ && token_.is("(")) {
            for (advance(false); !atEnd_ && !token_.is(")"); advance(false)) {
                if (!answer.empty())
                    answer.push_back(' ');
                answer += token_.text;
            }
            if (atEnd_)
                return fail("missing ')' to complete answer");
            if (answer.empty())
                return fail("predicate's answer is empty");
            advance();
        } else if (!atEnd_) { // what follows a bare predicate is expanded as usual
            // The token after the predicate was read unexpanded only to look for `(`. It belongs
            // to the rest of the condition, so it is returned and read again with expansion.
            expander_.pushBack(token_);
            advance();
        }
        *value = truth(options_.questions && options_.questions->asserted(predicate, answer));
        return true;
    }

    bool parseHas(const HasOperator& has, Value* value) {
        advance(false);
        if (!expect("(", ("missing '(' after \"" + std::string(has.name) + "\"").c_str()))
            return false;
        // The tokens are joined without blanks, so a scoped name such as `gnu::unused` reaches the
        // question in one piece. Reading stops at the first `)`.
        EngineString operand;
        for (advance(false); !atEnd_ && !token_.is(")"); advance(false))
            operand += token_.text;
        if (!expect(")", ("missing ')' after \"" + std::string(has.name) + "\" operand").c_str()))
            return false;
        if (operand.empty())
            return fail("macro \"" + std::string(has.name) + "\" requires an identifier");
        // The answer can be more than yes or no, so it is kept as a signed number that a condition
        // may compare, for example with `>=`.
        const std::intmax_t answer = options_.questions ? options_.questions->has(has.question, operand) : 0;
        *value = Value{static_cast<std::uint64_t>(answer), false};
        advance();
        return true;
    }

    // Both references must outlive the parser, which `evaluateFullCondition` ensures by using it
    // up within the call.
    const FullConditionOptions& options_;
    const MacroLookup& macros_;
    MacroExpander expander_;
    PpToken token_;
    bool atEnd_ = false;
    std::string error_;
};

} // namespace

// `parseDefined` asks this when the macro table does not have the name. The special names hold
// whether or not there is a questions object; the other `__has_` operators depend on what it
// offers.
bool isBuiltinMacro(std::string_view name, const ConditionQuestions* questions) {
    if (!reserved(name))
        return false;
    static constexpr std::string_view kSpecial[] = {"__has_include", "__has_include_next", "__LINE__", "__FILE__",
                                                    "__COUNTER__", "__INCLUDE_LEVEL__", "__BASE_FILE__",
                                                    "__DATE__", "__TIME__", "__TIMESTAMP__"};
    for (const std::string_view special : kSpecial)
        if (name == special)
            return true;
    const HasOperator* has = hasOperator(name);
    return has && operatorOffered(has->question, questions);
}

FullConditionResult evaluateFullCondition(std::string_view text, const MacroLookup& macros,
                                          const FullConditionOptions& options) {
    return ConditionParser(text, macros, options).run();
}

} // namespace znl
