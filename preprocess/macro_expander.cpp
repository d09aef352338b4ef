// Expanding macros over a stack of contexts, one per macro being expanded.
#include "preprocess/macro_expander.h"

#include "preprocess/stack_room.h"

namespace znl {
namespace {

// Expands the macros of one line over a stack of token contexts, with the line at the bottom and
// one context above it per open expansion or pushed-back token. `next` reads from the top, and on
// a macro name it collects the arguments, substitutes them into the body and pushes the result, so
// that rescanning is simply reading on. An argument is expanded by a nested expander that has its
// own stack but the same `Shared` state: active macros, budget and error. An error set at one
// level therefore stops them all. Contexts must be popped through `pop`, which also ends the
// macro's active state.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

/// `#x`: the argument's spelling, with `"` and `\` escaped inside its literals.
PpToken stringify(const PpTokens& argument) {
    // The argument `a  +  "b\n"` becomes `"a + \"b\\n\""`: a gap of any width is one space, since
    // a token only records that there was one, and a backslash is doubled only inside a literal.
    // An empty argument gives `""`.
    EngineString text = "\"";
    bool first = true;
    for (const PpToken& token : argument) {
        // Skipped before `first` is cleared, so that a placemarker in front does not let a leading
        // space into the string.
        if (token.kind == PpTokenKind::Placemarker)
            continue;
        if (!first && token.spaceBefore)
            text.push_back(' ');
        first = false;
        const bool literal = token.kind == PpTokenKind::StringLiteral || token.kind == PpTokenKind::CharLiteral;
        for (const char c : token.text) {
            if (literal && (c == '"' || c == '\\'))
                text.push_back('\\');
            text.push_back(c);
        }
    }
    text.push_back('"');
    PpToken result;
    result.kind = PpTokenKind::StringLiteral;
    result.text = std::move(text);
    return result;
}

PpToken placemarker() {
    PpToken token;
    token.kind = PpTokenKind::Placemarker;
    return token;
}

/// Given `first` at a `(`, the index of its balancing `)` (checked when the macro was read).
std::size_t closingParenthesis(const PpTokens& body, std::size_t first) {
    // For `( a ( b ) )` with `first` at 0 the depth goes 1, 1, 2, 2, 1, 0 and the result is 5.
    // Without a balancing `)` the result is the body's size.
    std::size_t depth = 0;
    for (std::size_t i = first; i < body.size(); ++i) {
        depth += body[i].is("(");
        depth -= body[i].is(")");
        if (depth == 0)
            return i;
    }
    return body.size();
}

} // namespace

// What an expander and the argument expanders nested in it have in common. With `#define f(x) x`
// and `#define g f(g)`, the inner `g` is met while f's argument is expanded by a nested expander,
// and it stays unexpanded only because `active` is shared and still holds g.
struct MacroExpander::Shared {
    Shared(const MacroLookup& lookup, LexLanguage lexLanguage, std::size_t tokenBudget, ExpansionBudget* runBudget)
        : macros(lookup), language(lexLanguage), budget(tokenBudget), run(runBudget) {}
    // Macros are recognised as active by the address of their definition, so the lookup must give
    // the same pointer for a name as long as the line is being expanded.
    const MacroLookup& macros;
    LexLanguage language;
    std::size_t budget;
    ExpansionBudget* run;
    std::size_t spent = 0;
    /// Macros whose expansion is being read; each can be there once only, since it is not expanded
    /// again inside itself.
    EngineSet<const MacroDefinition*> active;
    std::string error;
};

// Tokens still to be read from one source. References into `contexts_` do not survive a push, so
// none may be held across one.
struct MacroExpander::Context {
    PpTokens tokens;
    std::size_t next = 0;
    const MacroDefinition* macro = nullptr; ///< null for the line itself
    bool exhausted() const { return next >= tokens.size(); }
};

namespace {
/// An object of `makeOwned` for a constructor, which has no result to report exhaustion with: the
/// failure goes to the entry that runs the engine, as the containers' do.
template <class T, class... Args> Owned<T> madeOrThrown(Args&&... args) {
    Owned<T> made = makeOwned<T>(std::forward<Args>(args)...);
    if (!made)
        throw std::bad_alloc();
    return made;
}
} // namespace

// `ownShared_` is declared before `shared_` and so is built first; the reference depends on that
// order.
MacroExpander::MacroExpander(const MacroLookup& macros, PpTokens line, LexLanguage language, std::size_t tokenBudget,
                             ExpansionBudget* run)
    : ownShared_(madeOrThrown<Shared>(macros, language, tokenBudget, run)), shared_(*ownShared_) {
    contexts_.push_back(Context{std::move(line)});
}

// For an argument: it borrows the state of the expander that creates it, which must outlive it.
MacroExpander::MacroExpander(Shared& shared, PpTokens line) : shared_(shared) {
    contexts_.push_back(Context{std::move(line)});
}

// An expander can end with expansions still open, after an error for instance. Popping them takes
// their macros out of `active`, which an enclosing expander goes on using. The bottom context
// stands for no macro and needs no pop.
MacroExpander::~MacroExpander() {
    while (contexts_.size() > 1)
        pop();
}

const std::string& MacroExpander::error() const { return shared_.error; }

void MacroExpander::pop() {
    shared_.active.erase(contexts_.back().macro);
    contexts_.pop_back();
}

// Reaching a budget exactly is allowed; going past it fails. The first error is kept. In the
// message, `run` can be dereferenced because the line's budget being intact leaves the run's as
// the only cause. A spent run stays spent, so later charges against it fail too, even for zero
// tokens.
bool MacroExpander::spend(std::size_t tokens) {
    shared_.spent += tokens;
    if (shared_.run)
        shared_.run->spent += tokens;
    if (shared_.spent <= shared_.budget && !(shared_.run && shared_.run->exhausted()))
        return true;
    if (shared_.error.empty())
        shared_.error = shared_.spent > shared_.budget
                            ? "macro expansion exceeds " + std::to_string(shared_.budget) + " tokens"
                            : "macro expansion in this run exceeds " + std::to_string(shared_.run->limit) + " tokens";
    return false;
}

// Finished contexts are popped before a read, not after the one that empties them. A macro thus
// stays active while the last token of its expansion is examined: with `#define f(x) x f`, the `f`
// ending the expansion of `f(1)` is still marked and not called.
bool MacroExpander::nextRaw(PpToken* token) {
    while (contexts_.size() > 1 && contexts_.back().exhausted())
        pop();
    Context& context = contexts_.back();
    if (context.exhausted())
        return false;
    // A context's tokens are its own copies, each read once: it can give them away.
    *token = std::move(context.tokens[context.next++]);
    return true;
}

// Looks ahead without taking the parenthesis, but not without effect: finished expansions are
// popped and their macros become expandable again, whatever the answer. An argument's expander
// sees no further than the end of the argument.
bool MacroExpander::nextIsOpenParenthesis() {
    // A function-like macro's name at the end of an expansion takes its `(` from what follows the
    // expansion: `#define g f` then `g(1)` calls f.
    for (;;) {
        while (contexts_.size() > 1 && contexts_.back().exhausted())
            pop();
        const Context& context = contexts_.back();
        if (context.exhausted())
            return false;
        const PpToken& token = context.tokens[context.next];
        if (token.kind != PpTokenKind::Placemarker)
            return token.is("(");
        ++contexts_.back().next;
    }
}

bool MacroExpander::next(PpToken* token, bool expand) {
    while (shared_.error.empty()) {
        if (!nextRaw(token))
            return false;
        // Dropped even when `expand` is false, so a reader never receives one.
        if (token->kind == PpTokenKind::Placemarker)
            continue;
        if (!expand || token->kind != PpTokenKind::Identifier || token->noExpand)
            return true;
        const MacroDefinition* macro = shared_.macros.find(token->text);
        if (!macro)
            return true;
        // The mark stays on the token, so it is not expanded later either, when the active macro
        // has ended or the token has become part of another expansion.
        if (shared_.active.count(macro)) {
            token->noExpand = true;
            return true;
        }
        EngineVector<PpTokens> arguments;
        if (macro->functionLike) {
            // The name is handed out unmarked, since a `(` may still come to follow it. With
            // `#define h(x) x(1)`, the argument of `h(f)` yields a plain `f`, and the rescan finds
            // `f(1)` and calls it.
            if (!nextIsOpenParenthesis())
                return true;
            PpToken open;
            nextRaw(&open);
            if (!collectArguments(*token, *macro, &arguments))
                return false;
        }
        PpTokens expansion;
        if (!substitute(*macro, arguments, &expansion))
            return false;
        // The expansion stands where the name stood, so its first token takes over the name's
        // spacing.
        if (!expansion.empty())
            expansion.front().spaceBefore = token->spaceBefore;
        contexts_.push_back(Context{std::move(expansion), 0, macro});
        // Only now, after the arguments were collected and expanded, does the macro become active.
        // That is why the inner call in `f(f(1))` is expanded as part of the argument, while an
        // `f` from the body itself is not.
        shared_.active.insert(macro);
    }
    return false;
}

// The token gets a context of its own with no macro; popping it erases a null pointer from
// `active`, which is never in there.
void MacroExpander::pushBack(PpToken token) {
    Context context;
    context.tokens.push_back(std::move(token));
    contexts_.push_back(std::move(context));
}

// After an error, `out` keeps the tokens that were read before it.
bool MacroExpander::expandAll(PpTokens* out) {
    PpToken token;
    while (next(&token))
        out->push_back(std::move(token));
    return shared_.error.empty();
}

// Reads up to the `)` that closes the invocation, the `(` being already taken. Tokens are stored
// unexpanded, as `#` and `##` need them. The list may begin inside one expansion and end in the
// text after it, because `nextRaw` crosses contexts.
bool MacroExpander::collectArguments(const PpToken& name, const MacroDefinition& macro,
                                     EngineVector<PpTokens>* arguments) {
    const std::size_t named = macro.parameters.size();
    // There is one argument from the start, so `f()` passes a single empty argument; for a macro
    // without parameters it is removed again below.
    arguments->emplace_back();
    std::size_t depth = 0;
    PpToken token;
    for (;;) {
        if (!nextRaw(&token)) {
            shared_.error = "unterminated argument list invoking macro " + quoted(name.text);
            return false;
        }
        if (token.kind == PpTokenKind::Placemarker)
            continue;
        if (token.is(")") && depth == 0)
            break;
        // Once the variable argument is reached, commas belong to it. With parameters `a, ...`,
        // the call `f(1,2,3)` splits at the first comma and keeps the second, giving `1` and
        // `2,3`. Commas inside nested parentheses never split.
        if (token.is(",") && depth == 0 && !(macro.variadic && arguments->size() == named)) {
            arguments->emplace_back();
            continue;
        }
        depth += token.is("(");
        depth -= token.is(")");
        // Held while the macro is expanded, at every level of arguments inside arguments: the
        // budget counts them, so that a line nested ten thousand deep fails instead of taking the
        // machine's memory.
        if (!spend(1))
            return false;
        arguments->back().push_back(std::move(token));
    }
    std::size_t given = arguments->size();
    if (named == 0 && given == 1 && arguments->front().empty()) {
        arguments->clear();
        return true;
    }
    if (macro.variadic && given == named - 1) {
        arguments->emplace_back(); // the variable arguments left out altogether
        given = named;
    }
    if (given < named) {
        shared_.error = "macro " + quoted(name.text) + " requires " + std::to_string(named) +
                        " arguments, but only " + std::to_string(given) + " given";
        return false;
    }
    if (given > named) {
        shared_.error = "macro " + quoted(name.text) + " passed " + std::to_string(given) +
                        " arguments, but takes just " + std::to_string(named);
        return false;
    }
    return true;
}

// Null means failure, with the shared error set. The pointer refers into `expanded`, which must
// not be resized while it is in use.
const PpTokens* MacroExpander::expandedArgument(const EngineVector<PpTokens>& arguments,
                                                ExpandedArguments& expanded,
                                                std::size_t index) {
    if (!expanded[index]) {
        // Argument expansions nest as deeply as the parentheses of the line, as deep as memory
        // allows: past one stack the expansion goes on on another (preprocess/stack_room.h).
        PpTokens tokens;
        bool done = false;
        const bool ran = withStackRoom([&] {
            // Works on a copy, because reading moves tokens out of a context and the unexpanded
            // argument may still be needed beside `#` or `##`.
            MacroExpander argument(shared_, arguments[index]);
            done = argument.expandAll(&tokens);
        });
        if (!ran && shared_.error.empty())
            shared_.error = "macro arguments nested too deeply";
        if (!done)
            return nullptr;
        expanded[index] = std::move(tokens);
    }
    return &*expanded[index];
}

// Joins `right` onto `*left`, which keeps its spacing. A placemarker on either side leaves the
// other operand as it is. Otherwise the joined spelling is read again and must form exactly one
// token: `1` and `2` give `12`, while `+` and `x` give two tokens and an error.
bool MacroExpander::paste(PpToken* left, const PpToken& right) {
    if (right.kind == PpTokenKind::Placemarker)
        return true;
    if (left->kind == PpTokenKind::Placemarker) {
        const bool space = left->spaceBefore;
        *left = right;
        left->spaceBefore = space;
        return true;
    }
    PpTokens pasted = tokenizeLine(left->text + right.text, shared_.language);
    if (pasted.size() != 1) {
        shared_.error = "pasting " + quoted(left->text) + " and " + quoted(right.text) +
                        " does not give a valid preprocessing token";
        return false;
    }
    pasted.front().spaceBefore = left->spaceBefore;
    *left = std::move(pasted.front());
    return true;
}

bool MacroExpander::substitute(const MacroDefinition& macro, const EngineVector<PpTokens>& arguments, PpTokens* out) {
    ExpandedArguments expanded(arguments.size());
    if (!substituteRange(macro, arguments, expanded, 0, macro.body.size(), out))
        return false;
    // Placemarkers can go only when the whole body is done, since a later `##` may still need one
    // as its left operand. The budget is then charged for the tokens that remain.
    std::erase_if(*out, [](const PpToken& token) { return token.kind == PpTokenKind::Placemarker; });
    return spend(out->size());
}

// Substitutes the body tokens from `first` up to but not including `end`, and calls itself for the
// contents of a `__VA_OPT__`. Only tokens of the body act as operators; a `#` or `##` that comes
// from an argument is copied like any other token.
bool MacroExpander::substituteRange(const MacroDefinition& macro, const EngineVector<PpTokens>& arguments,
                                    ExpandedArguments& expanded, std::size_t first,
                                    std::size_t end, PpTokens* out) {
    const PpTokens& body = macro.body;
    // Wraps to a huge value when there are no parameters, so it may be used as an index only for a
    // variadic macro.
    const std::size_t variadicIndex = macro.parameters.size() - 1;
    bool pasteNext = false;
    // Appends what a parameter or `__VA_OPT__` stands for, pasting its first token when `##` came
    // before; an empty segment is a placemarker, so that `x ## EMPTY ## y` still pastes x and y.
    auto append = [&](const PpTokens& segment, bool spaceBefore) {
        std::size_t from = 0;
        PpToken head = segment.empty() ? placemarker() : segment.front();
        head.spaceBefore = spaceBefore;
        // Only the tokens that touch the `##` are joined: with `x` on the left and the argument `1
        // + 2`, the result is `x1 + 2`.
        if (pasteNext && !out->empty()) {
            if (!paste(&out->back(), head))
                return false;
        } else {
            out->push_back(std::move(head));
        }
        from = 1;
        for (; from < segment.size(); ++from)
            out->push_back(segment[from]);
        pasteNext = false;
        return true;
    };
    for (std::size_t i = first; i < end; ++i) {
        const PpToken& token = body[i];
        const bool vaOpt = macro.variadic && token.is("__VA_OPT__");
        if (token.is("##") && i + 1 < end) {
            // GNU: `, ## __VA_ARGS__` drops the comma when there are no variable arguments, and
            // otherwise keeps it without pasting.
            const PpToken& after = body[i + 1];
            // With the body `p(s, ## __VA_ARGS__)` and parameters `s, ...`, a call with `"a"`
            // alone gives `p("a")`, and one with `"a", 1` gives `p("a", 1)`. The test looks at the
            // argument as written, and its tokens go in unexpanded, to be expanded by the rescan.
            if (macro.variadic && !out->empty() && out->back().is(",") && after.parameter >= 0 &&
                static_cast<std::size_t>(after.parameter) == variadicIndex) {
                if (arguments[variadicIndex].empty())
                    out->pop_back();
                else if (!append(arguments[variadicIndex], after.spaceBefore))
                    return false;
                ++i;
                continue;
            }
            pasteNext = true;
            continue;
        }
        if (macro.functionLike && token.is("#") && i + 1 < end) {
            const PpToken& operand = body[i + 1];
            PpTokens text;
            if (operand.parameter >= 0) {
                text.push_back(stringify(arguments[static_cast<std::size_t>(operand.parameter)]));
                ++i;
            } else { // `#__VA_OPT__(…)` spells what the `__VA_OPT__` gives
                // From the `#` at `i`, the `(` is at `i + 2` and the contents start at `i + 3`.
                const std::size_t close = closingParenthesis(body, i + 2);
                PpTokens inner;
                const PpTokens* variable = expandedArgument(arguments, expanded, variadicIndex);
                // The contents count only when the variable arguments are non-empty after
                // expansion: a macro that expands to nothing is the same as no argument. `inner`
                // then stays empty and is spelled `""`.
                if (!variable || (!variable->empty() && !substituteRange(macro, arguments, expanded, i + 3, close, &inner)))
                    return false;
                text.push_back(stringify(inner));
                i = close;
            }
            if (!append(text, token.spaceBefore))
                return false;
            continue;
        }
        if (vaOpt) {
            const std::size_t close = closingParenthesis(body, i + 1);
            const PpTokens* variable = expandedArgument(arguments, expanded, variadicIndex);
            if (!variable)
                return false;
            // The contents are built apart from `out`, so that a `##` before `__VA_OPT__` joins
            // the first token of their result, or a placemarker when there is none.
            PpTokens inner;
            if (!variable->empty()) {
                bool done = false;
                if (!withStackRoom([&] { done = substituteRange(macro, arguments, expanded, i + 2, close, &inner); }) &&
                    shared_.error.empty())
                    shared_.error = "macro arguments nested too deeply";
                if (!done)
                    return false;
            }
            if (!append(inner, token.spaceBefore))
                return false;
            i = close;
            continue;
        }
        if (token.parameter >= 0) {
            const auto index = static_cast<std::size_t>(token.parameter);
            // An operand of `##`, on either side, goes in as written. With `#define N 4` and the
            // body `a ## b`, the arguments `x` and `N` give `xN`, not `x4`.
            const bool besidePaste = pasteNext || (i + 1 < end && body[i + 1].is("##"));
            const PpTokens* segment = besidePaste ? &arguments[index] : expandedArgument(arguments, expanded, index);
            if (!segment || !append(*segment, token.spaceBefore))
                return false;
            continue;
        }
        if (pasteNext && !out->empty()) {
            if (!paste(&out->back(), token))
                return false;
            pasteNext = false;
        } else {
            out->push_back(token);
        }
    }
    return true;
}

} // namespace znl
