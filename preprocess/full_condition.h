// The conditions of `#if` and `#elif` as today's compilers read them: macros expanded, then
// evaluated in intmax_t/uintmax_t with every C and C++ operator.
#pragma once

#include "preprocess/macro_definition.h"
#include "preprocess/macro_expander.h"
#include "preprocess/pp_token.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace znl {

/// The `__has_…` operators that ask the compiler about a name.
enum class HasQuestion : std::uint8_t { Attribute, CppAttribute, CAttribute, Builtin, Feature, Extension };

/// What a condition asks beyond its macros: the include search and the compiler's own knowledge.
class ConditionQuestions {
public:
    virtual ~ConditionQuestions() = default;
    /// `__has_include` (`next` for `__has_include_next`): whether the header would be found.
    /// `angled` for `<name>`, else `"name"`.
    virtual bool hasInclude(std::string_view name, bool angled, bool next) = 0;
    /// `__has_attribute(name)` and its kin: what the compiler answers, 0 for a name it does not know.
    virtual std::intmax_t has(HasQuestion question, std::string_view name) = 0;
    /// Whether the compiler offers the operator at all (`defined(__has_feature)` is 0 on gcc).
    virtual bool offers(HasQuestion question) const { return question != HasQuestion::Feature && question != HasQuestion::Extension; }
    /// gcc's `#predicate(answer)`, with the answer's tokens one blank apart; an empty `answer`
    /// asks whether the predicate has any. None is asserted by default.
    virtual bool asserted(std::string_view predicate, std::string_view answer) {
        (void)predicate;
        (void)answer;
        return false;
    }
};

struct FullConditionOptions {
    LexLanguage language;
    /// Plain `char` is signed (x86); an unsigned `char` changes the value of `'\xff'`.
    bool charIsSigned = true;
    /// Null: every `__has_include` is 0 and every `__has_attribute` 0.
    ConditionQuestions* questions = nullptr;
    std::size_t tokenBudget = kExpansionTokenBudget;
    /// The run's budget, charged by every condition's expansion; null for a condition on its own.
    ExpansionBudget* runBudget = nullptr;
};

/// The value of a condition, or why it has none.
struct FullConditionResult {
    bool evaluated = false;
    /// The value's bits; read as `intmax_t` unless `isUnsigned`.
    std::uintmax_t bits = 0;
    bool isUnsigned = false;
    /// The compiler-style message when not `evaluated`.
    std::string error;

    bool isTrue() const { return evaluated && bits != 0; }
    std::intmax_t signedValue() const { return static_cast<std::intmax_t>(bits); }
};

/// Whether `name` is defined without a `#define`, as compilers define their operators and special
/// macros: `#ifdef __has_include` holds, `#ifdef __has_feature` only where the compiler offers it.
bool isBuiltinMacro(std::string_view name, const ConditionQuestions* questions);

/// Evaluates the text after `#if` (a logical line without comments) with `macros`. This is the one
/// entry point of full-mode conditions: runs, tests and fuzz harnesses call it alike.
///
/// Follows C17 and C++20: `defined X` and `defined(X)`, also when a macro's expansion produces
/// them; identifiers left after expansion are 0 (`true` is 1 in C++); the usual arithmetic
/// conversions (`-1 < 0u` is false); `&&`, `||` and `?:` do not evaluate the side they skip, so a
/// division by zero there is no error. Overflow wraps as gcc's does.
FullConditionResult evaluateFullCondition(std::string_view text, const MacroLookup& macros,
                                          const FullConditionOptions& options = {});

} // namespace znl
