// Asking a compiler for its predefined macros and its include search list.
#include "document/compiler_query.h"

#include "document/compiler_cache.h"
#include "document/compiler_messages.h"
#include "platform/core/command_words.h"
#include "platform/core/program_output.h"
#include "preprocess/compiler_options.h"
#include "preprocess/define_string_symbols.h"
#include "text/comments_and_literals.h"

#include <chrono>
#include <filesystem>
#include <string_view>

namespace znl {

namespace {

/// A compiler answers these questions in milliseconds; one that takes longer hangs (a wrapper
/// waiting for a licence server, a script reading a terminal), and the run must not hang with it.
constexpr std::chrono::seconds kAnswerTimeLimit{10};

/// The line of a compiler's complaint that says what went wrong, for a message of one line: asked
/// with -v, a compiler prints "Using built-in specs." and its configuration first.
std::string complaintLine(std::string_view text) {
    std::string_view chosen;
    forEachLine(text, [&chosen](std::string_view line) {
        line = trimmed(line);
        if (line.empty())
            return;
        const bool error = line.find("error:") != std::string_view::npos;
        if (chosen.empty() || (error && chosen.find("error:") == std::string_view::npos))
            chosen = line;
    });
    return chosen.empty() ? "" : ": " + std::string(chosen);
}

bool runCompiler(std::vector<std::string> words, std::initializer_list<const char*> arguments, ProgramOutput& output,
                 std::string& problem) {
    std::string shown = words[0];
    for (std::size_t i = 1; i < words.size(); ++i)
        shown += " " + words[i];
    for (const char* argument : arguments) {
        words.emplace_back(argument);
        shown += std::string(" ") + argument;
    }
    if (!runProgram(words, output, problem, kAnswerTimeLimit)) {
        problem = "cannot run '" + shown + "': " + problem;
        return false;
    }
    if (output.exitStatus != 0) {
        problem = "'" + shown + "' failed" + complaintLine(output.standardError);
        return false;
    }
    return true;
}

/// Why `name`=`value` cannot be an entry of a define string, or null when it can. Whatever the
/// compiler printed, an entry that breaks the string would take the entries after it with it.
const char* refusalOf(std::string_view name, std::string_view value) {
    if (isDigit(name.front()))
        return "its name starts with a digit";
    if (value.find('\0') != std::string_view::npos)
        return "its value holds a NUL byte";
    // The run splits the string where this finds a separator: it must find the one after the value.
    const std::string probe = std::string(value) + ";";
    const char* separator = findOutsideLiterals(probe.c_str(), kDefineStringSeparator);
    if (!separator)
        return "its value holds an unclosed quote";
    if (separator != probe.c_str() + value.size())
        return "its value holds ';'";
    return nullptr;
}

void readMacroDefinitions(std::string_view text, CompilerFacts& facts) {
    static constexpr std::string_view kDefine = "#define ";
    forEachLine(text, [&](std::string_view line) {
        if (!line.starts_with(kDefine))
            return;
        line.remove_prefix(kDefine.size());
        std::size_t nameEnd = 0;
        while (nameEnd < line.size() && isIdentifierChar(line[nameEnd]))
            ++nameEnd;
        if (nameEnd == 0)
            return;
        const std::string_view name = line.substr(0, nameEnd);
        const bool functionLike = nameEnd < line.size() && line[nameEnd] == '(';
        if (functionLike) {
            // "F(c) c ## L" as a -D: the parameter list closes before the first blank.
            const std::size_t close = line.find(')');
            if (close == std::string_view::npos)
                facts.leftOut.push_back({std::string(name), "its parameter list is not closed"});
            else
                facts.functionMacros.push_back(
                    {true, std::string(line.substr(0, close + 1)) + "=" + std::string(trimmed(line.substr(close + 1)))});
            return;
        }
        const std::string_view value = trimmed(line.substr(nameEnd));
        if (const char* refusal = refusalOf(name, value)) {
            facts.leftOut.push_back({std::string(name), refusal});
            return;
        }
        facts.defineEntries.push_back(value.empty() ? std::string(name) : std::string(name) + "=" + std::string(value));
    });
}

void readSearchList(std::string_view text, CompilerFacts& facts) {
    forEachNamedDirectory(text, [&](std::string_view directory, bool listed) {
        // The run takes its directories as one list separated by ';'.
        if (listed && directory.find(';') == std::string_view::npos)
            facts.includeDirectories.emplace_back(directory);
    });
}

} // namespace

std::string CompilerFacts::defineString() const {
    std::string text;
    for (const std::string& entry : defineEntries)
        text += (text.empty() ? "" : ";") + entry;
    return text;
}

void readCompilerFacts(const ProgramOutput& output, CompilerFacts& facts) {
    readMacroDefinitions(output.standardOutput, facts);
    readSearchList(output.standardError, facts);
}

bool isCppProgram(const std::string& program) {
    const std::size_t slash = program.rfind('/');
    return program.find("++", slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

bool isCppDriver(const std::string& command) {
    const auto words = splitCommandWords(command);
    return words && !words->empty() && isCppProgram(words->front());
}

bool isInstalledCompiler(const std::string& program) {
    if (!isCompilerName(program))
        return false;
    const std::size_t slash = program.rfind('/');
    const auto found = programFile(slash == std::string::npos ? program : program.substr(slash + 1));
    if (!found || found->empty() || found->front() != '/')
        return false;
    std::error_code failed;
    return slash == std::string::npos || std::filesystem::equivalent(*found, program, failed);
}

std::string refusedCompilerWarning(const std::string& database, const std::string& program, const std::string& instead) {
    std::string text = database + ": the compiler '" + program +
                       "' is not started: only a C or C++ compiler that PATH runs under its name is.";
    return text + (instead.empty() ? "" : "\n'" + instead + "' is asked in its place.");
}

std::string leftOutWarning(const std::string& database, const std::vector<std::string>& words) {
    if (words.empty())
        return {};
    std::string named;
    for (const std::string& word : words)
        named += (named.empty() ? "'" : ", '") + word + "'";
    return database + ": left out of the compiler's command, as they do not change its macros or include "
                      "directories or could run other code: " + named + ".";
}

bool isCppFileName(std::string_view file) {
    // gcc's C++ endings of sources and headers; .ipp, which gcc does not know, is C++ wherever it is used.
    static constexpr std::string_view endings[] = {".cc",  ".cp",  ".cxx", ".cpp", ".CPP", ".c++", ".C",   ".hh",  ".H",
                                                   ".hp",  ".hxx", ".hpp", ".HPP", ".h++", ".tcc", ".ipp"};
    for (const std::string_view ending : endings)
        if (file.size() > ending.size() && file.ends_with(ending))
            return true;
    return false;
}

bool queryCompiler(const std::string& command, CompilerFacts& facts, std::string& problem, bool cplusplus) {
    auto words = splitCommandWords(command);
    if (!words || words->empty()) {
        problem = "'" + command + "': no command, or an unclosed quote or a backslash at its end";
        return false;
    }
    return queryCompiler(std::move(*words), facts, problem, cplusplus);
}

bool queryCompiler(std::vector<std::string> words, CompilerFacts& facts, std::string& problem, bool cplusplus) {
    if (words.empty()) {
        problem = "no compiler command";
        return false;
    }
    std::string command = words[0];
    for (std::size_t i = 1; i < words.size(); ++i)
        command += " " + words[i];
    // Asked about C, a C++ driver answers with C's macros and without the C++ library's headers.
    if (cplusplus || isCppProgram(words[0])) {
        words.push_back("-x");
        words.push_back("c++");
    }
    facts.command = words;
    const auto identity = compilerIdentity(words);
    // One run prints both: the macros of -dM on standard output, the search list of -v on standard
    // error. Starting a compiler costs as much as preprocessing a large file, so it runs once.
    // The answer of the same compiler file with the same command is kept between runs.
    if (auto kept = identity ? cachedCompilerOutput(*identity) : std::nullopt) {
        CompilerFacts cached = facts;
        readCompilerFacts(*kept, cached);
        if (!cached.defineEntries.empty() && !cached.includeDirectories.empty()) {
            facts = std::move(cached);
            return true;
        }
        // A kept answer without macros or directories is no compiler's: it was damaged.
        warnDamagedEntry(*identity);
    }
    ProgramOutput output;
    if (!runCompiler(words, {"-dM", "-E", "-v", "-"}, output, problem))
        return false;
    readCompilerFacts(output, facts);
    if (facts.defineEntries.empty()) {
        problem = "'" + command + " -dM -E -v -' printed no macro definitions";
        return false;
    }
    if (facts.includeDirectories.empty()) {
        problem = "'" + command + " -dM -E -v -' printed no include search list";
        return false;
    }
    if (identity)
        keepCompilerOutput(*identity, output);
    return true;
}

} // namespace znl
