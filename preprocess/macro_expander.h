// Macro expansion as compilers do it, handed out one token at a time so that a reader can take
// the operand of `defined` unexpanded, wherever the `defined` came from.
#pragma once

#include "preprocess/macro_definition.h"
#include "preprocess/pp_token.h"

#include "platform/core/memory.h"

#include <cstddef>
#include <optional>
#include <string>

namespace znl {

/// Tokens that expansions of one line may make and hold in all, nested argument expansions
/// included: each token a substitution makes (a copy of an argument is made anew) and each token
/// an argument holds while its macro is expanded. The output of `#define A1 A0 + A0` … `A28`
/// doubles with each level: such a line fails with a message instead of taking the machine's
/// memory. Arguments nested inside each other cost the square of their depth, as they do in gcc:
/// several hundred levels of a small macro fit.
inline constexpr std::size_t kExpansionTokenBudget = 1 << 20;

/// Tokens that the expansions of one whole run may make: a file of a thousand conditions over a
/// doubling chain, each within the line's budget, must not take minutes.
inline constexpr std::size_t kRunExpansionTokenBudget = 1 << 24;

/// What the expansions of a run have made so far, against its budget.
struct ExpansionBudget {
    std::size_t limit = kRunExpansionTokenBudget;
    std::size_t spent = 0;
    bool exhausted() const { return spent > limit; }
};

/// Expands the macros of one line: object-like and function-like macros, arguments expanded before
/// they are substituted, `#` and `##`, `__VA_ARGS__`, `__VA_OPT__`, GNU named variable arguments
/// and GNU's `, ## __VA_ARGS__`, and rescanning under the rule that a macro's name met inside its
/// own expansion is never expanded again (the token is marked for good).
///
/// Work is linear in the tokens it hands out: every argument is expanded once, however often its
/// parameter appears. Its memory comes from the project's allocator: running out of it throws
/// `std::bad_alloc` to the entry that runs the engine.
class MacroExpander {
public:
    /// `run`, when given, is charged with every token too, and the expansion fails once it is spent.
    MacroExpander(const MacroLookup& macros, PpTokens line, LexLanguage language = {},
                  std::size_t tokenBudget = kExpansionTokenBudget, ExpansionBudget* run = nullptr);
    ~MacroExpander();
    MacroExpander(const MacroExpander&) = delete;
    MacroExpander& operator=(const MacroExpander&) = delete;

    /// The next token of the expanded line; false at its end or after an error. With `expand`
    /// false the next token is handed out as it stands, a macro name included.
    bool next(PpToken* token, bool expand = true);
    /// What went wrong; empty while nothing did.
    const std::string& error() const;

    /// Hands `token` out again before anything else (a reader that took it unexpanded and wants it
    /// expanded after all).
    void pushBack(PpToken token);

    /// Every remaining token, expanded; false after an error.
    bool expandAll(PpTokens* out);

private:
    struct Shared;
    struct Context;
    /// Each argument expanded once, when a parameter first needs it.
    using ExpandedArguments = EngineVector<std::optional<PpTokens>>;
    MacroExpander(Shared& shared, PpTokens line);

    bool nextRaw(PpToken* token);
    bool nextIsOpenParenthesis();
    bool collectArguments(const PpToken& name, const MacroDefinition& macro, EngineVector<PpTokens>* arguments);
    bool substitute(const MacroDefinition& macro, const EngineVector<PpTokens>& arguments, PpTokens* out);
    bool substituteRange(const MacroDefinition& macro, const EngineVector<PpTokens>& arguments,
                         ExpandedArguments& expanded, std::size_t first, std::size_t end,
                         PpTokens* out);
    const PpTokens* expandedArgument(const EngineVector<PpTokens>& arguments,
                                     ExpandedArguments& expanded, std::size_t index);
    bool paste(PpToken* left, const PpToken& right);
    bool spend(std::size_t tokens);
    void pop();

    Owned<Shared> ownShared_;
    Shared& shared_;
    EngineVector<Context> contexts_;
};

} // namespace znl
