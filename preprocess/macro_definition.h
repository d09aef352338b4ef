// A macro as compilers expand it: object-like or function-like, its parameters and its body
// tokens, read once from the text of its `#define`.
#pragma once

#include "preprocess/pp_token.h"

#include <optional>
#include <string>
#include <string_view>

namespace znl {

struct MacroDefinition {
    bool functionLike = false;
    /// The last parameter takes the variable arguments: `...` (named `__VA_ARGS__` here) or GNU's
    /// named form `args...`.
    bool variadic = false;
    EngineVector<EngineString> parameters;
    /// Body tokens; a token naming a parameter carries its index. The first has no space before it.
    PpTokens body;
};

/// The result of reading the text after `#define`.
struct DefineReading {
    EngineString name;
    std::optional<MacroDefinition> definition; ///< none after an error
    std::string error;                         ///< the message when there is no definition
};

/// Reads `NAME body` or `NAME(params) body` as a compiler does: a `(` directly after the name makes
/// the macro function-like. Refuses what compilers refuse: a missing name, a bad parameter list, a
/// `#` not before a parameter, `##` at either end of the body, `__VA_OPT__` outside a variadic macro.
DefineReading readDefine(std::string_view text, LexLanguage language = {});

/// Where the expander finds macros; the symbol table's view at one line answers through it, so the
/// expander does not depend on how definitions are stored.
class MacroLookup {
public:
    virtual ~MacroLookup() = default;
    /// The definition in force under `name`, or null. The pointer stays valid while the expansion
    /// that asked runs.
    virtual const MacroDefinition* find(std::string_view name) const = 0;
};

/// Macros by name, for command-line definitions, tests and harnesses.
class MacroTable : public MacroLookup {
public:
    /// Defines from the text after `#define`; false with `*error` set when it does not read.
    bool define(std::string_view text, std::string* error = nullptr, LexLanguage language = {});
    /// Defines `name` as `body` (object-like), gcc's `-Dname=body`.
    void defineObject(std::string_view name, std::string_view body, LexLanguage language = {});
    void undefine(std::string_view name);
    const MacroDefinition* find(std::string_view name) const override;

private:
    EngineMap<EngineString, MacroDefinition> macros_;
};

} // namespace znl
