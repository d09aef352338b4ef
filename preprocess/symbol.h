// One macro definition as the symbol table keeps it: name, parameters, body, value and places.
#pragma once

#include "platform/core/counted_ref.h"
#include "platform/core/memory.h"
#include "preprocess/expression.h"
#include "preprocess/heap_text.h"
#include "preprocess/position.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>

namespace znl {

struct SYMBOL;

/// `SYMBOL::kind()` values.
enum : std::uint16_t {
    kNoValue = 2,
    kSignedConstant = 4,
    kUnsignedConstant = 6,
    kExpressionValue = 14,
};

void retainReference(const SYMBOL* symbol);
/// The last release destroys the symbol.
void releaseReference(const SYMBOL* symbol);

/// A hold on a symbol: every holder (the table's entries, the directive being processed, the tables
/// copied for included documents, a window showing the symbol) keeps one.
using SymbolRef = CountedRef<SYMBOL>;
/// A hold on a symbol that its holder only reads.
using ConstSymbolRef = CountedRef<const SYMBOL>;
/// Macro parameters.
using SymbolList = CountedRefList<SYMBOL>;

/// A symbol's definition text: in the room its symbol's block kept after the name when it fits
/// there (a `#define` knows its line before it makes the symbol), otherwise a copy of its own.
class SymbolText {
public:
    SymbolText() = default;
    SymbolText(const SymbolText&) = delete;
    SymbolText& operator=(const SymbolText&) = delete;
    ~SymbolText() { clear(); }

    const char* get() const { return text_; }
    explicit operator bool() const { return text_ != nullptr; }

private:
    friend struct SYMBOL;
    void clear() {
        if (ownBlock_)
            releaseText(text_);
        text_ = nullptr;
        ownBlock_ = false;
    }
    char* text_ = nullptr;
    bool ownBlock_ = false;
};

/// A macro definition, also used for a macro parameter (which carries only its name).
///
/// Symbols are shared by reference counting (`SymbolRef`); the last hold destroys it. A symbol is
/// filled in (parameters, body, value) before it is defined in a table and is not changed after,
/// except for `undefinedAt` and the evaluation mark.
struct SYMBOL {
    /// Set when the table records the definition.
    POSITION definedAt;
    /// Set by the `#undef` that ended this definition; unset while it is open.
    POSITION undefinedAt;
    /// The parameters in the order written, or null for an object-like macro. `()` is an empty list.
    Owned<SymbolList> parameters;
    /// Stored with the record and freed with it.
    char* name = nullptr;
    /// None, a signed constant, an unsigned constant or the tree of the body, in the order of the
    /// kinds `kNoValue`, `kSignedConstant`, `kUnsignedConstant`, `kExpressionValue`. A body read
    /// lazily (`readBodyWhenAsked`) gets its value when it is first asked for.
    mutable std::variant<std::monostate, std::int32_t, std::uint32_t, ExpressionTree> value;
    /// The definition text waits to be read as an expression.
    mutable bool bodyUnread = false;
    /// Set while the evaluator expands the symbol, so that a macro that refers to itself fails
    /// instead of recursing without end.
    bool beingEvaluated = false;
    /// The text after the name (and parameter list) of the `#define`, or null when it was empty.
    SymbolText definitionText;
    /// Counting does not change the definition, so holders of a const symbol count too.
    mutable std::uint32_t references = 1;
    /// The value of the body as the evaluation numbered `evaluation` found it (expression_eval.cpp):
    /// within one condition a macro has one value however often it is used, so `#define A1 A0 + A0`
    /// … `#define A40 A39 + A39` costs one evaluation of each body, not 2^40.
    std::uint64_t evaluation = 0;
    std::int32_t evaluatedValue = 0;

    /// A symbol named by the `length` bytes at `name`, with no value, and room for a definition
    /// text of up to `textRoom` bytes in its own block; null when memory is exhausted.
    static SymbolRef create(const char* name, std::size_t length, std::size_t textRoom = 0);

    /// Makes the macro function-like with no parameters yet; false when memory is exhausted.
    bool makeFunctionLike();
    /// Appends a parameter (making the macro function-like); false when memory is exhausted.
    bool addParameter(const char* parameter, std::size_t length);
    /// Sets (or replaces) the body text, in the symbol's own room when it fits; false when memory
    /// is exhausted.
    bool setDefinitionText(const char* text, std::size_t length);
    void setExpression(ExpressionTree body) { value = std::move(body); }
    /// The value comes from the definition text when first asked for: most macros are never used
    /// in a condition, and a run defines tens of thousands. The text reads as it would have at the
    /// `#define` (a body of literals only becomes its constant; one that is no expression leaves no
    /// value), and running out of memory then throws `std::bad_alloc`.
    void readBodyWhenAsked() { bodyUnread = static_cast<bool>(definitionText); }
    void setConstant(std::int32_t constant) { value = constant; }
    void setUnsignedConstant(std::uint32_t constant) { value = constant; }

    std::uint32_t kind() const {
        static constexpr std::uint32_t kinds[] = {kNoValue, kSignedConstant, kUnsignedConstant, kExpressionValue};
        if (bodyUnread)
            readBody();
        return kinds[value.index()];
    }
    /// The tree of the body, or null when the value is none or a constant.
    const EXPRESSION* expression() const {
        if (bodyUnread)
            readBody();
        const ExpressionTree* tree = std::get_if<ExpressionTree>(&value);
        return tree ? tree->get() : nullptr;
    }
    bool hasConstant() const { return kind() == kSignedConstant || kind() == kUnsignedConstant; }
    /// The constant as a signed 32-bit value. Precondition: `hasConstant()`.
    std::int32_t constantValue() const;
    bool isFunctionLike() const { return parameters != nullptr; }

private:
    /// Gives the value from the definition text, once.
    void readBody() const;

    /// Bytes for a definition text right after the name, its NUL included; 0 for none.
    std::size_t textRoom_ = 0;

    SYMBOL() = default;
    ~SYMBOL() = default;
    friend struct ReleaseOwned;
};

} // namespace znl
