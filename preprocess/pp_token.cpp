// Splitting a logical line into preprocessing tokens, longest match first.
#include "preprocess/pp_token.h"

#include "preprocess/raw_strings.h"
#include "text/comments_and_literals.h"

#include <algorithm>

namespace znl {
namespace {

// GCC and clang take `$` and every byte of a UTF-8 sequence as identifier characters.
bool identifierStart(char c) {
    return isIdentifierStart(c) || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}
bool identifierChar(char c) { return identifierStart(c) || isDigit(c); }

/// The punctuator at the start of `text` as the longest match reads it: its length (0 when none
/// starts there) and its meaning, digraphs under their plain spelling (`<:` is `[`).
std::size_t punctuatorAt(std::string_view text, std::string_view* meaning) {
    const char c = text[0];
    const char c1 = text.size() > 1 ? text[1] : '\0';
    const char c2 = text.size() > 2 ? text[2] : '\0';
    auto found = [meaning](std::string_view spelling, std::size_t length) {
        *meaning = spelling;
        return length;
    };
    switch (c) {
    case '%':
        if (c1 == ':')
            return c2 == '%' && text.size() > 3 && text[3] == ':' ? found("##", 4) : found("#", 2);
        if (c1 == '>')
            return found("}", 2);
        return c1 == '=' ? found("%=", 2) : found("%", 1);
    case '.':
        if (c1 == '.' && c2 == '.')
            return found("...", 3);
        return c1 == '*' ? found(".*", 2) : found(".", 1);
    case '<':
        if (c1 == '<')
            return c2 == '=' ? found("<<=", 3) : found("<<", 2);
        if (c1 == '=')
            return c2 == '>' ? found("<=>", 3) : found("<=", 2);
        if (c1 == ':')
            return found("[", 2);
        return c1 == '%' ? found("{", 2) : found("<", 1);
    case '>':
        if (c1 == '>')
            return c2 == '=' ? found(">>=", 3) : found(">>", 2);
        return c1 == '=' ? found(">=", 2) : found(">", 1);
    case '-':
        if (c1 == '>')
            return c2 == '*' ? found("->*", 3) : found("->", 2);
        if (c1 == '-')
            return found("--", 2);
        return c1 == '=' ? found("-=", 2) : found("-", 1);
    case '#':
        return c1 == '#' ? found("##", 2) : found("#", 1);
    case '+':
        if (c1 == '+')
            return found("++", 2);
        return c1 == '=' ? found("+=", 2) : found("+", 1);
    case '&':
        if (c1 == '&')
            return found("&&", 2);
        return c1 == '=' ? found("&=", 2) : found("&", 1);
    case '|':
        if (c1 == '|')
            return found("||", 2);
        return c1 == '=' ? found("|=", 2) : found("|", 1);
    case ':':
        if (c1 == ':')
            return found("::", 2);
        return c1 == '>' ? found("]", 2) : found(":", 1);
    case '=':
        return c1 == '=' ? found("==", 2) : found("=", 1);
    case '!':
        return c1 == '=' ? found("!=", 2) : found("!", 1);
    case '*':
        return c1 == '=' ? found("*=", 2) : found("*", 1);
    case '/':
        return c1 == '=' ? found("/=", 2) : found("/", 1);
    case '^':
        return c1 == '=' ? found("^=", 2) : found("^", 1);
    case '[': return found("[", 1);
    case ']': return found("]", 1);
    case '(': return found("(", 1);
    case ')': return found(")", 1);
    case '{': return found("{", 1);
    case '}': return found("}", 1);
    case '~': return found("~", 1);
    case '?': return found("?", 1);
    case ';': return found(";", 1);
    case ',': return found(",", 1);
    default: return 0;
    }
}

/// The length of a quoted literal whose opening quote is at `open`, or 0 when the line ends first.
std::size_t quotedLength(std::string_view text, std::size_t open) {
    const char quote = text[open];
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == quote)
            return i + 1 - open;
    }
    return 0;
}

/// The length of a raw string whose `"` is at `open` (`R"delim( ... )delim"`), or 0 when it does not
/// end on the line or its delimiter is not one.
std::size_t rawStringLength(std::string_view text, std::size_t open) {
    const std::size_t length = rawDelimiterLength(text.substr(open + 1));
    if (length == std::string_view::npos)
        return 0;
    const std::string_view delimiter = text.substr(open + 1, length);
    const std::size_t paren = open + 1 + length;
    std::string closing = ")";
    closing.append(delimiter).push_back('"');
    const std::size_t close = text.find(closing, paren + 1);
    return close == std::string_view::npos ? 0 : close + closing.size() - open;
}

/// A literal's encoding prefix at `at` (`u8`, `u`, `U`, `L`, with `R` after it in C++), followed by
/// a quote; returns the prefix length, or 0 when none stands there (an identifier then).
std::size_t literalPrefix(std::string_view text, std::size_t at, bool cplusplus, bool* raw) {
    std::size_t length = 0;
    if (text.substr(at, 2) == "u8")
        length = 2;
    else if (text[at] == 'u' || text[at] == 'U' || text[at] == 'L')
        length = 1;
    *raw = false;
    if (cplusplus && at + length < text.size() && text[at + length] == 'R') {
        *raw = true;
        ++length;
    }
    if (length == 0 || at + length >= text.size())
        return 0;
    const char quote = text[at + length];
    if (quote == '"' || (quote == '\'' && !*raw && (cplusplus || text[at + 1] != '8')))
        return length; // `u8'a'` is C++ (and C23); C17 reads the identifier u8 and then 'a'
    return 0;
}

std::size_t numberLength(std::string_view text, std::size_t at, bool cplusplus) {
    std::size_t i = at + 1;
    while (i < text.size()) {
        const char c = text[i];
        if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && i + 1 < text.size() &&
            (text[i + 1] == '+' || text[i + 1] == '-'))
            i += 2;
        else if (identifierChar(c) || c == '.')
            ++i;
        else if (c == '\'' && cplusplus && i + 1 < text.size() && identifierChar(text[i + 1]))
            i += 2;
        else
            break;
    }
    return i - at;
}

} // namespace

PpTokens tokenizeLine(std::string_view text, LexLanguage language) {
    PpTokens tokens;
    // A condition or a macro body is a handful of tokens: one allocation instead of four growths.
    tokens.reserve(std::min<std::size_t>(text.size() / 2 + 1, 16));
    std::size_t i = 0;
    bool space = false;
    while (i < text.size()) {
        const char c = text[i];
        if (isBlank(c)) {
            space = true;
            ++i;
            continue;
        }
        PpToken token;
        token.spaceBefore = space;
        space = false;
        std::size_t length = 1;
        bool raw = false;
        const std::size_t prefix = identifierStart(c) ? literalPrefix(text, i, language.cplusplus, &raw) : 0;
        if (prefix > 0 || c == '\'' || c == '"') {
            const std::size_t quote = i + prefix;
            const std::size_t body = raw ? rawStringLength(text, quote) : quotedLength(text, quote);
            if (body == 0) {
                token.kind = PpTokenKind::Other;
                length = text.size() - i;
            } else {
                token.kind = text[quote] == '\'' ? PpTokenKind::CharLiteral : PpTokenKind::StringLiteral;
                length = prefix + body;
            }
            token.text = text.substr(i, length);
        } else if (identifierStart(c)) {
            while (i + length < text.size() && identifierChar(text[i + length]))
                ++length;
            token.kind = PpTokenKind::Identifier;
            token.text = text.substr(i, length);
        } else if (isDigit(c) || (c == '.' && i + 1 < text.size() && isDigit(text[i + 1]))) {
            length = numberLength(text, i, language.cplusplus);
            token.kind = PpTokenKind::Number;
            token.text = text.substr(i, length);
        } else {
            std::string_view meaning;
            if (const std::size_t punctuator = punctuatorAt(text.substr(i), &meaning)) {
                token.kind = PpTokenKind::Punctuator;
                token.text = meaning;
                length = punctuator;
            } else {
                token.kind = PpTokenKind::Other;
                token.text = text.substr(i, 1);
            }
        }
        tokens.push_back(std::move(token));
        i += length;
    }
    return tokens;
}

EngineString spellTokens(const PpTokens& tokens, std::size_t first, std::size_t end) {
    EngineString text;
    for (std::size_t i = first; i < tokens.size() && i < end; ++i) {
        if (tokens[i].kind == PpTokenKind::Placemarker)
            continue;
        if (!text.empty() && tokens[i].spaceBefore)
            text.push_back(' ');
        text += tokens[i].text;
    }
    return text;
}

} // namespace znl
