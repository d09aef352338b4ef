// The flags scanner and the CFLAGS_ line rules of a Visual C++ make file.
#include "predefines/visual_cpp_make_file.h"

#include "platform/core/message_boxes.h"
#include "predefines/data_file_lines.h"

#include <cstring>
#include <optional>

namespace znl::predefines {

namespace {
constexpr std::string_view kFlagsPrefix = "CFLAGS_";

/// The character at `index`, or NUL past the end, as the flags text is read like a C string.
char at(std::string_view text, std::size_t index) { return index < text.size() ? text[index] : '\0'; }

bool isOneOf(char c, const char* letters) { return c != '\0' && std::strchr(letters, c) != nullptr; }

/// The text between the double quote at `open` and the next one, and the position after that one.
std::optional<std::pair<std::string_view, std::size_t>> quoted(std::string_view text, std::size_t open) {
    if (at(text, open) != '"')
        return std::nullopt;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    return std::pair{text.substr(open + 1, close - open - 1), close + 1};
}

struct MacroDefinition {
    std::string entry;
    std::size_t end; ///< where scanning goes on
};

/// `"NAME"`, `"NAME"="VALUE"` or `"NAME=VALUE"` after only spaces, from `start` right after /D.
std::optional<MacroDefinition> macroDefinition(std::string_view flags, std::size_t start) {
    std::size_t open = start;
    while (at(flags, open) == ' ')
        ++open;
    const auto name = quoted(flags, open);
    if (!name)
        return std::nullopt;
    if (at(flags, name->second) != '=')
        return MacroDefinition{std::string(name->first), name->second};
    const auto value = quoted(flags, name->second + 1);
    if (!value)
        return std::nullopt;
    return MacroDefinition{std::string(name->first) + "=" + std::string(value->first), value->second};
}
} // namespace

std::vector<std::string> flagEntries(std::string_view flags) {
    std::vector<std::string> entries;
    bool insideQuotes = false;
    std::size_t next = 0;
    while (next < flags.size()) {
        const char c = flags[next++];
        if (c == '"')
            insideQuotes = !insideQuotes;
        if (insideQuotes || c != '/')
            continue;
        // `next` is the option letter; scanning goes on from it unless a /D definition was read.
        const char letter = at(flags, next);
        const char modifier = at(flags, next + 1);
        switch (letter) {
        case 'A':
            if (isOneOf(modifier, "TSCMLH"))
                entries.push_back(format("M_I86%cM;_M_I86%cM", modifier, modifier));
            break;
        case 'D':
            if (auto definition = macroDefinition(flags, next + 1)) {
                entries.push_back(std::move(definition->entry));
                next = definition->end;
            }
            break;
        case 'G':
            if (isOneOf(modifier, "AwWD"))
                entries.emplace_back("_WINDOWS");
            if (modifier == 'D')
                entries.emplace_back("_WINDLL");
            break;
        case 'J': entries.emplace_back("_CHAR_UNSIGNED"); break;
        case 'M':
            if (modifier == 'D')
                entries.emplace_back("_DLL");
            else if (modifier == 'q')
                entries.emplace_back("_WINDOWS");
            break;
        case 'O':
            if (modifier == 'q')
                entries.emplace_back("_PCODE");
            break;
        case 'Z':
            if (modifier == 'a')
                entries.emplace_back("__STDC__=1");
            break;
        default: break;
        }
    }
    return entries;
}

std::vector<std::string> readVisualCppMakeFile(const std::string& path, bool debug) {
    std::vector<std::string> entries;
    DataFileLines lines;
    if (!lines.open(path)) {
        showNote(format(kMakeFileNotFoundText, path.c_str()));
        return entries;
    }
    const std::string_view wantedKind = debug ? "D_" : "R_";
    bool recognised = false;
    std::string line;
    bool hadLineEnd = false;
    while (lines.next(line, hadLineEnd)) {
        const std::string_view text = line;
        if (!text.starts_with(kFlagsPrefix))
            continue;
        const std::string_view kind = text.substr(kFlagsPrefix.size(), 2);
        if (kind != "D_" && kind != "R_")
            break;
        if (kind != wantedKind)
            continue;
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            break;
        for (std::string& entry : flagEntries(text.substr(equals + 1)))
            entries.push_back(std::move(entry));
        recognised = true;
    }
    if (!recognised)
        showNote(format(kMakeFileNotRecognizedText, path.c_str()));
    return entries;
}

} // namespace znl::predefines
