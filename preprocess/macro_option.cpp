// Reading a `-D` as gcc does.
#include "preprocess/macro_option.h"

#include "text/comments_and_literals.h"

namespace znl {

namespace {

/// The length of the identifier at the start of `text`, 0 when there is none.
std::size_t identifierLength(std::string_view text) {
    if (text.empty() || !isIdentifierStart(text[0]))
        return 0;
    std::size_t length = 1;
    while (length < text.size() && isIdentifierChar(text[length]))
        ++length;
    return length;
}

/// The position of the first byte at or after `at` that is not a blank.
std::size_t afterBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

/// The parameters between `(` and `)`: names, and `...` or GNU's `name...` last; none when the
/// list is not one.
std::optional<std::vector<std::string_view>> readParameters(std::string_view list) {
    std::vector<std::string_view> parameters;
    std::size_t at = afterBlanks(list, 0);
    if (at == list.size())
        return parameters;
    for (;;) {
        const std::size_t start = at;
        at += identifierLength(list.substr(at));
        const bool variadic = list.substr(at).starts_with("...");
        if (variadic)
            at += 3;
        if (at == start)
            return std::nullopt;
        parameters.push_back(list.substr(start, at - start));
        at = afterBlanks(list, at);
        if (at == list.size())
            return parameters;
        if (variadic || list[at] != ',')
            return std::nullopt;
        at = afterBlanks(list, at + 1);
    }
}

} // namespace

std::optional<DefineOption> readDefineOption(std::string_view text) {
    DefineOption option;
    const std::size_t nameLength = identifierLength(text);
    if (nameLength == 0)
        return std::nullopt;
    option.name = text.substr(0, nameLength);
    std::string_view rest = text.substr(nameLength);
    if (rest.starts_with('(')) {
        const std::size_t close = rest.find(')');
        if (close == std::string_view::npos)
            return std::nullopt;
        option.parameters = readParameters(rest.substr(1, close - 1));
        if (!option.parameters)
            return std::nullopt;
        rest.remove_prefix(close + 1);
    }
    if (rest.empty()) {
        option.body = "1";
        return option;
    }
    if (rest[0] != '=')
        return std::nullopt;
    option.body = rest.substr(1);
    return option;
}

} // namespace znl
