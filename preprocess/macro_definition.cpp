// Reading `#define` lines into macro definitions, and a plain table of them.
#include "preprocess/macro_definition.h"

#include <algorithm>

namespace znl {
namespace {

// Turns the text after `#define` into a `MacroDefinition` and keeps such definitions by name.
// `readDefine` splits the text into tokens, takes the name, reads a parameter list if one touches
// the name, and moves the remaining tokens into the body. `checkBody` then replaces the search for
// parameter names by an index on each body token and refuses bodies that the expander could not
// walk, so expansion relies on both having happened. `MacroTable` stores a definition only once it
// has been read completely, and hands out pointers into its own map.
constexpr std::string_view kVariadicName = "__VA_ARGS__";

std::string found(const PpTokens& tokens, std::size_t at) {
    return at < tokens.size() ? "\"" + std::string(tokens[at].text) + "\"" : "end of line";
}

/// Reads the parameter list that starts after the `(` at `at`; returns the index after its `)`, or
/// 0 with `*error` set.
std::size_t readParameters(const PpTokens& tokens, std::size_t at, MacroDefinition& macro, std::string* error) {
    // `F()` is function-like with no parameters. A `)` is accepted here only as the first token:
    // after a comma the loop wants a name, so `F(a,)` fails with `expected parameter name, found
    // ")"`.
    if (at < tokens.size() && tokens[at].is(")"))
        return at + 1;
    for (;;) {
        if (at >= tokens.size()) {
            *error = "missing ')' in macro parameter list";
            return 0;
        }
        const PpToken& token = tokens[at];
        if (token.is("...")) {
            macro.variadic = true;
            // Storing the variable arguments under a name like any other parameter lets
            // `checkBody` resolve `__VA_ARGS__` in the body with no special case, and guarantees
            // that a variadic macro has at least one parameter.
            macro.parameters.emplace_back(kVariadicName);
            ++at;
        } else if (token.kind == PpTokenKind::Identifier) {
            if (std::find(macro.parameters.begin(), macro.parameters.end(), token.text) != macro.parameters.end()) {
                *error = "duplicate macro parameter \"" + std::string(token.text) + "\"";
                return 0;
            }
            macro.parameters.push_back(token.text);
            ++at;
            if (at < tokens.size() && tokens[at].is("...")) {
                macro.variadic = true; // GNU's named variable arguments
                ++at;
            }
        } else {
            *error = "expected parameter name, found " + found(tokens, at);
            return 0;
        }
        if (at < tokens.size() && tokens[at].is(")") )
            return at + 1;
        // Once the variable arguments are read, only `)` may follow, so they are the last
        // parameter: `F(..., a)` stops here at the comma.
        if (macro.variadic || at >= tokens.size() || !tokens[at].is(",")) {
            *error = at >= tokens.size() ? std::string("missing ')' in macro parameter list")
                                         : "expected ',' or ')', found " + found(tokens, at);
            return 0;
        }
        ++at;
    }
}

/// Marks parameter references and checks what only a well-formed body may hold.
bool checkBody(MacroDefinition& macro, std::string* error) {
    PpTokens& body = macro.body;
    if (!body.empty() && (body.front().is("##") || body.back().is("##"))) {
        *error = "'##' cannot appear at either end of a macro expansion";
        return false;
    }
    // In an object-like macro `#` is an ordinary token and there are no parameters to find, so the
    // remaining checks concern function-like macros only.
    if (!macro.functionLike)
        return true;
    for (PpToken& token : body) {
        if (token.kind != PpTokenKind::Identifier)
            continue;
        const auto at = std::find(macro.parameters.begin(), macro.parameters.end(), token.text);
        // A token that names no parameter keeps a negative index, which is how the `#` check below
        // and the expander tell the two apart.
        if (at != macro.parameters.end())
            token.parameter = static_cast<std::int16_t>(at - macro.parameters.begin());
    }
    // The loop does not jump past a `__VA_OPT__` group after checking it, so groups and `#`
    // operators inside it are checked too.
    for (std::size_t i = 0; i < body.size(); ++i) {
        const bool vaOpt = macro.variadic && body[i].is("__VA_OPT__");
        if (vaOpt) {
            std::size_t depth = 0, j = i + 1;
            if (j >= body.size() || !body[j].is("(")) {
                *error = "__VA_OPT__ must be followed by an open parenthesis";
                return false;
            }
            // Counting starts on the `(` itself, so the depth is 1 before any `)` can lower it.
            // For `__VA_OPT__((a) b)` it runs 1, 2, 1, 0 and stops at the outer `)`.
            for (; j < body.size(); ++j) {
                depth += body[j].is("(");
                depth -= body[j].is(")");
                if (depth == 0)
                    break;
            }
            if (j >= body.size()) {
                *error = "unterminated __VA_OPT__";
                return false;
            }
        }
        if (body[i].is("#") &&
            (i + 1 >= body.size() || (body[i + 1].parameter < 0 && !(macro.variadic && body[i + 1].is("__VA_OPT__"))))) {
            *error = "'#' is not followed by a macro parameter";
            return false;
        }
    }
    return true;
}

} // namespace

DefineReading readDefine(std::string_view text, LexLanguage language) {
    DefineReading reading;
    PpTokens tokens = tokenizeLine(text, language);
    if (tokens.empty()) {
        reading.error = "no macro name given in #define directive";
        return reading;
    }
    if (tokens[0].kind != PpTokenKind::Identifier) {
        reading.error = "macro names must be identifiers";
        return reading;
    }
    reading.name = tokens[0].text;
    if (reading.name == "defined") {
        reading.error = "\"defined\" cannot be used as a macro name";
        return reading;
    }
    MacroDefinition macro;
    std::size_t bodyStart = 1;
    // The space decides: `F(x) x` takes a parameter, while `F (x) x` is object-like with the body
    // `(x) x`.
    if (tokens.size() > 1 && tokens[1].is("(") && !tokens[1].spaceBefore) {
        macro.functionLike = true;
        bodyStart = readParameters(tokens, 2, macro, &reading.error);
        // A parameter list starts at token 2, so a successful read returns at least 3 and 0 is
        // free to mean failure.
        if (bodyStart == 0)
            return reading;
    }
    macro.body.assign(std::make_move_iterator(tokens.begin() + static_cast<std::ptrdiff_t>(bodyStart)),
                      std::make_move_iterator(tokens.end()));
    if (!macro.body.empty())
        macro.body.front().spaceBefore = false;
    if (!checkBody(macro, &reading.error))
        return reading;
    reading.definition = std::move(macro);
    return reading;
}

bool MacroTable::define(std::string_view text, std::string* error, LexLanguage language) {
    DefineReading reading = readDefine(text, language);
    // A definition that does not read leaves the table as it was, including an earlier definition
    // of the same name; one that reads replaces it without comparing the two.
    if (!reading.definition) {
        if (error)
            *error = reading.error;
        return false;
    }
    macros_.insert_or_assign(std::move(reading.name), std::move(*reading.definition));
    return true;
}

// `name` is used whole as the key, with no search for parameters in it, and an empty `body` makes
// a macro that expands to nothing.
void MacroTable::defineObject(std::string_view name, std::string_view body, LexLanguage language) {
    MacroDefinition macro;
    macro.body = tokenizeLine(body, language);
    if (!macro.body.empty())
        macro.body.front().spaceBefore = false;
    macros_.insert_or_assign(EngineString(name), std::move(macro));
}

void MacroTable::undefine(std::string_view name) {
    const auto at = macros_.find(name);
    if (at != macros_.end())
        macros_.erase(at);
}

const MacroDefinition* MacroTable::find(std::string_view name) const {
    const auto at = macros_.find(name);
    // The pointer refers to the map's own element, so undefining the name ends its life.
    return at == macros_.end() ? nullptr : &at->second;
}

} // namespace znl
