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

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

/// The parameters between `(` and `)`; none when one is not a name or a variadic one is not last.
std::optional<std::vector<std::string_view>> readParameters(std::string_view list) {
    std::vector<std::string_view> parameters;
    if (withoutBlanks(list).empty())
        return parameters;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view parameter = withoutBlanks(list.substr(0, comma));
        const std::size_t length = parameter == "..." ? 0 : identifierLength(parameter);
        const bool variadic = parameter.substr(length) == "...";
        if (!variadic && (length == 0 || length != parameter.size()))
            return std::nullopt;
        parameters.push_back(parameter);
        if (comma == std::string_view::npos)
            return parameters;
        if (variadic)
            return std::nullopt;
        list.remove_prefix(comma + 1);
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
