// Asking a compiler for its predefined macros and its include search list.
#include "znlpp/compiler_query.h"

#include "text/lexical.h"
#include "znlpp/child_process.h"
#include "znlpp/compiler_cache.h"
#include "znlpp/command_words.h"

#include <string_view>

namespace znl::pp {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

/// Calls `each` with every line of `text`, without its line end.
template <class Each> void forEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        each(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
}

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// The first line of a compiler's complaint, for a message of one line.
std::string firstLine(std::string_view text) {
    std::string line(trimmed(text.substr(0, text.find('\n'))));
    return line.empty() ? "" : ": " + line;
}

bool runCompiler(std::vector<std::string> words, std::initializer_list<const char*> arguments, ProgramOutput& output,
                 std::string& problem) {
    std::string shown = words[0];
    for (const char* argument : arguments) {
        words.emplace_back(argument);
        shown += std::string(" ") + argument;
    }
    if (!runProgram(words, output, problem)) {
        problem = "cannot run '" + shown + "': " + problem;
        return false;
    }
    if (output.exitStatus != 0) {
        problem = "'" + shown + "' failed" + firstLine(output.standardError);
        return false;
    }
    return true;
}

void readMacroDefinitions(std::string_view text, CompilerFacts& facts) {
    static constexpr std::string_view kDefine = "#define ";
    forEachLine(text, [&](std::string_view line) {
        if (!line.starts_with(kDefine))
            return;
        line.remove_prefix(kDefine.size());
        std::size_t nameEnd = 0;
        while (nameEnd < line.size() && isNameCharacter(line[nameEnd]))
            ++nameEnd;
        if (nameEnd == 0)
            return;
        const std::string name(line.substr(0, nameEnd));
        const std::string value(nameEnd < line.size() && line[nameEnd] == '(' ? std::string_view{}
                                                                               : trimmed(line.substr(nameEnd)));
        if (findOutsideLiterals(value.c_str(), ";")) {
            facts.skippedMacros.push_back(name);
            return;
        }
        facts.defineEntries.push_back(value.empty() ? name : name + "=" + value);
    });
}

void readSearchList(std::string_view text, CompilerFacts& facts) {
    bool inList = false;
    forEachLine(text, [&](std::string_view line) {
        if (line.ends_with("search starts here:")) {
            inList = true;
            return;
        }
        if (line.starts_with("End of search list.")) {
            inList = false;
            return;
        }
        // Listed directories are indented; clang marks macOS framework directories after the path.
        if (!inList || !line.starts_with(' '))
            return;
        std::string_view directory = trimmed(line);
        static constexpr std::string_view kFramework = " (framework directory)";
        if (directory.ends_with(kFramework))
            directory.remove_suffix(kFramework.size());
        // The run takes its directories as one list separated by ';'.
        if (!directory.empty() && directory.find(';') == std::string_view::npos)
            facts.includeDirectories.emplace_back(directory);
    });
}

} // namespace

bool queryCompiler(const std::string& command, CompilerFacts& facts, std::string& problem) {
    const auto words = splitCommandWords(command);
    if (!words || words->empty()) {
        problem = "'" + command + "': no command, or an unclosed quote or a backslash at its end";
        return false;
    }
    // One run prints both: the macros of -dM on standard output, the search list of -v on standard
    // error. Starting a compiler costs as much as preprocessing a large file, so it runs once.
    // The answer of the same compiler file with the same command is kept between runs.
    const auto identity = compilerIdentity(*words);
    ProgramOutput output;
    bool fresh = false;
    if (auto kept = identity ? cachedCompilerOutput(*identity) : std::nullopt) {
        output = std::move(*kept);
    } else if (!runCompiler(*words, {"-dM", "-E", "-v", "-"}, output, problem)) {
        return false;
    } else if (identity) {
        fresh = true;
    }
    readMacroDefinitions(output.standardOutput, facts);
    readSearchList(output.standardError, facts);
    if (facts.defineEntries.empty()) {
        problem = "'" + command + " -dM -E -v -' printed no macro definitions";
        return false;
    }
    if (facts.includeDirectories.empty()) {
        problem = "'" + command + " -dM -E -v -' printed no include search list";
        return false;
    }
    if (fresh)
        keepCompilerOutput(*identity, output);
    return true;
}

} // namespace znl::pp
