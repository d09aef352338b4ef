// Reading znlpp's command line: short options in the style of C compilers, long options with '='.
#include "znlpp/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>
#include <string_view>

namespace znl::pp {

namespace {

/// Sets one option from its value (empty for a flag); false with `problem` set when it is refused.
using Setter = std::function<bool(Options&, const std::string& value, std::string& problem)>;

// One row of the option table. The parser finds a row by its name alone and leaves checking and
// storing the value to the row's setter, so a new option needs only a new row.
struct OptionSpec {
    std::string_view name; ///< "-D" or "--json"
    // False for a flag: the parser then refuses an attached value, as in "--json=x", and never
    // takes the next argument for it.
    bool takesValue;
    Setter set;
};

// Choosing a form twice is accepted, choosing two different ones is not. formGiven is needed
// because options.form holds a value before any option is read, and that value must not count as a
// choice. After --json, a --states is refused with "--json and --states: choose one output form".
bool setForm(Options& options, OutputForm form, bool& formGiven, std::string_view name, std::string& problem) {
    // Indexed by the enumerator's value, so the names must stay in the order of OutputForm.
    static constexpr std::string_view formNames[] = {"--states", "--visible", "--symbols", "--blocks", "--json"};
    if (formGiven && options.form != form) {
        problem = std::string(formNames[static_cast<int>(options.form)]) + " and " + std::string(name) +
                  ": choose one output form";
        return false;
    }
    formGiven = true;
    options.form = form;
    return true;
}

/// A `-D` as gcc reads it: "NAME", "NAME=TOKENS", "F(x)=TOKENS". A line break would end the
/// definition where a compiler reads it and start a line of its own in every listing of it.
bool checkDefine(const std::string& entry, std::string& problem) {
    // Only whether the entry parses matters here; the result is dropped and the caller stores the
    // text as it was written.
    if (!readDefineOption(entry)) {
        problem = "-D " + entry + ": expected NAME, NAME=TOKENS or NAME(PARAMETERS)=TOKENS";
        return false;
    }
    if (entry.find_first_of("\r\n") != std::string::npos) {
        problem = "-D " + entry + ": a definition cannot hold a line break";
        return false;
    }
    return true;
}

// Looks `value` up in `words` and returns its index in `chosen`, which is left alone when nothing
// matches. The comparison is exact, so case counts and abbreviations are refused.
bool setPolicy(std::string_view option, const std::string& value, std::span<const std::string_view> words,
               int& chosen, std::string& problem) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (value == words[i]) {
            chosen = static_cast<int>(i);
            return true;
        }
    }
    // Builds the list of choices for the message: a comma between words, "or" before the last.
    // Three words read "expected true, false or abort", two read "expected continue or stop".
    problem = std::string(option) + "=" + value + ": expected ";
    for (std::size_t i = 0; i < words.size(); ++i)
        problem += std::string(i ? (i + 1 == words.size() ? " or " : ", ") : "") + std::string(words[i]);
    return false;
}

/// Appends a directory to `list`. The directories reach the run as one list separated by ';'.
Setter directory(std::vector<std::string> Options::*list, const char* option) {
    // The setter runs after this function has returned, so it captures both by value; `option` is
    // a string literal and outlives it.
    return [list, option](Options& options, const std::string& value, std::string& problem) {
        if (value.empty() || value.find(';') != std::string::npos) {
            problem = std::string(option) + " '" + value + "': expected a directory name without ';'";
            return false;
        }
        (options.*list).push_back(value);
        return true;
    };
}

// Setter for an option that holds one value. A repeated option overwrites the earlier value, so
// the last one wins; an empty value still counts as given, because the optional is then set.
Setter text(std::optional<std::string> Options::*field) {
    return [field](Options& options, const std::string& value, std::string&) {
        options.*field = value;
        return true;
    };
}

// Setter for an option that may be repeated: values are kept in command-line order, duplicates
// included, and are not checked here.
Setter appended(std::vector<std::string> Options::*list) {
    return [list](Options& options, const std::string& value, std::string&) {
        (options.*list).push_back(value);
        return true;
    };
}

// Setter for one half of a pair of on and off switches. Both halves write the same field, so the
// last one given wins, and the field stays unset when neither is given, which differs from being
// turned off.
Setter flag(std::optional<bool> Options::*field, bool value) {
    return [field, value](Options& options, const std::string&, std::string&) {
        options.*field = value;
        return true;
    };
}

// The setters of the output forms keep a reference to `formGiven`, so it must outlive the table.
// Names must be unique, and a short option's name may extend another's, since the parser prefers
// the longest match.
std::vector<OptionSpec> optionTable(bool& formGiven) {
    auto form = [&formGiven](OutputForm which, std::string_view name) {
        return [&formGiven, which, name](Options& options, const std::string&, std::string& problem) {
            return setForm(options, which, formGiven, name, problem);
        };
    };
    return {
        {"-D", true,
         [](Options& options, const std::string& value, std::string& problem) {
             if (!checkDefine(value, problem))
                 return false;
             // Definitions and removals share one list, with true for -D and false for -U, so that
             // their relative order survives: "-DA -UA" and "-UA -DA" are different requests.
             options.macros.push_back({true, value});
             return true;
         }},
        {"-U", true,
         [](Options& options, const std::string& value, std::string& problem) {
             // Stricter than -D: a parameter list or a value after the name is refused, so "-U
             // F(x)" fails.
             if (!isIdentifier(value)) {
                 problem = "-U " + value + ": expected a macro name";
                 return false;
             }
             options.macros.push_back({false, value});
             return true;
         }},
        {"-I", true, directory(&Options::includeDirectories, "-I")},
        {"-o", true, text(&Options::outputFile)},
        // gcc's spellings of the include search: -iquote first (for quoted includes only in full
        // mode), then -I, -isystem, the compiler's directories and -idirafter.
        {"-iquote", true, directory(&Options::quoteDirectories, "-iquote")},
        {"-isystem", true, directory(&Options::systemDirectories, "-isystem")},
        {"-idirafter", true, directory(&Options::afterDirectories, "-idirafter")},
        {"-include", true, appended(&Options::forcedIncludes)},
        {"-imacros", true, appended(&Options::macroFiles)},
        {"-nostdinc", false,
         [](Options& options, const std::string&, std::string&) { return options.noStandardIncludes = true; }},
        {"-std=", true,
         [](Options& options, const std::string& value, std::string&) {
             // The '=' belongs to the option's name, so "-std=c++20" arrives here as "c++20" and
             // the prefix is put back for the compiler's own options.
             options.standard = value;
             options.compilerOptions.push_back("-std=" + value);
             return true;
         }},
        {"--version", false,
         [](Options& options, const std::string&, std::string&) { return options.version = true; }},
        {"--from-compiler", true, text(&Options::fromCompiler)},
        {"--no-compiler", false,
         [](Options& options, const std::string&, std::string&) { return options.noCompiler = true; }},
        {"--working-directory", true, text(&Options::workingDirectory)},
        {"--compile-commands", true, text(&Options::compileCommands)},
        {"-p", true,
         [](Options& options, const std::string& value, std::string&) {
             // Shorthand for --compile-commands with a directory. Both write the same field, so
             // the later of the two wins.
             options.compileCommands = value + "/compile_commands.json";
             return true;
         }},
        {"--preinclude", true, text(&Options::preinclude)},
        {"--compiler", true, text(&Options::compiler)},
        {"--compiler-file", true, text(&Options::compilerFile)},
        {"--profile", true, text(&Options::profile)},
        {"--include-files", false, flag(&Options::includeFiles, true)},
        {"--no-include-files", false, flag(&Options::includeFiles, false)},
        {"--system-include-files", false, flag(&Options::systemIncludeFiles, true)},
        {"--no-system-include-files", false, flag(&Options::systemIncludeFiles, false)},
        {"--unknown", true,
         [](Options& options, const std::string& value, std::string& problem) {
             // The index becomes the enumerator below, so these words must stay in the order of
             // UnknownPolicy.
             static constexpr std::string_view words[] = {"true", "false", "abort"};
             int chosen = 0;
             if (!setPolicy("--unknown", value, words, chosen, problem))
                 return false;
             options.unknown = static_cast<UnknownPolicy>(chosen);
             return true;
         }},
        {"--on-error", true,
         [](Options& options, const std::string& value, std::string& problem) {
             // Same rule as for --unknown: the order must be that of ErrorPolicy.
             static constexpr std::string_view words[] = {"continue", "stop"};
             int chosen = 0;
             if (!setPolicy("--on-error", value, words, chosen, problem))
                 return false;
             options.onError = static_cast<ErrorPolicy>(chosen);
             return true;
         }},
        {"--expressions", true,
         [](Options& options, const std::string& value, std::string& problem) {
             static constexpr std::string_view words[] = {"classic", "full"};
             int chosen = 0;
             if (!setPolicy("--expressions", value, words, chosen, problem))
                 return false;
             options.expressions = chosen == 0 ? ExpressionMode::Classic : ExpressionMode::Full;
             return true;
         }},
        {"-x", true,
         [](Options& options, const std::string& value, std::string& problem) {
             if (value != "c" && value != "c++") {
                 problem = "-x '" + value + "': expected c or c++";
                 return false;
             }
             options.cplusplus = value == "c++";
             return true;
         }},
        {"--why", true,
         [](Options& options, const std::string& value, std::string& problem) {
             // LINE of the file processed, or FILE:LINE of a file it includes (a file name may hold ':').
             const std::size_t colon = value.rfind(':');
             // Splitting at the last colon keeps earlier ones in the file name: "a:b.h:12" gives
             // the file "a:b.h" and the number "12". Without a colon the whole value is the
             // number.
             const std::string number = colon == std::string::npos ? value : value.substr(colon + 1);
             char* end = nullptr;
             // strtoul sets errno only on failure, so an old ERANGE would otherwise be taken for
             // an overflow here.
             errno = 0;
             const unsigned long line = std::strtoul(number.c_str(), &end, 10);
             // strtoul itself skips leading spaces and takes a sign, hence the test for a digit
             // first; the test of `end` refuses trailing text such as "12x". ERANGE matters where
             // unsigned long has 32 bits: an overflow then returns 4294967295, which passes the
             // comparison. A colon at position 0 means an empty file name.
             if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0])) || *end != '\0' || line == 0 ||
                 line > UINT32_MAX || errno == ERANGE || colon == 0) {
                 problem = "--why " + value + ": expected LINE or FILE:LINE, with a line number from 1 to 4294967295";
                 return false;
             }
             options.whyLine = static_cast<std::uint32_t>(line);
             if (colon != std::string::npos)
                 options.whyFile = value.substr(0, colon);
             return true;
         }},
        {"--states", false, form(OutputForm::States, "--states")},
        {"--visible", false, form(OutputForm::Visible, "--visible")},
        {"--symbols", false, form(OutputForm::Symbols, "--symbols")},
        {"--blocks", false, form(OutputForm::Blocks, "--blocks")},
        {"--json", false, form(OutputForm::Json, "--json")},
    };
}

} // namespace

// The first character may not be a digit, and an empty text is no identifier. The casts are needed
// because the <cctype> functions are undefined for negative char values.
bool isIdentifier(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    }
    return true;
}

// Works in three steps: look for --help and --version, read the words through the table, then
// check what depends on several options together. On failure `options` may already be partly
// filled, so the caller must not use it.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        // Looked for ahead of everything else, so help is given even when another word is wrong or
        // no file is named. The return leaves options.files empty, so a caller has to test `help`
        // and `version` before using the files.
        if (std::string_view(argv[i]) == "--help") {
            options.help = true;
            return true;
        }
        if (std::string_view(argv[i]) == "--version") {
            options.version = true;
            return true;
        }
        if (std::string_view(argv[i]) == "--")
            break;
    }

    // Declared before the table, whose setters refer to it.
    bool formGiven = false;
    const std::vector<OptionSpec> table = optionTable(formGiven);
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // A lone "-" is an operand, standing for standard input, and so is an empty word. Operands
        // and options may be mixed in any order until "--".
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            operands.push_back(word);
            continue;
        }
        // Only the first "--" is dropped; a later one is taken as an operand by the test above.
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const bool isLong = word.starts_with("--");
        // Long options take "--name=value" or "--name value"; short ones "-Xvalue" or "-X value",
        // where the longest name that starts the word is the option (`-isystemDIR`, `-IDIR`).
        std::size_t nameEnd = isLong ? word.find('=') : 2;
        // "-isystemDIR" starts with a two-character name and grows to the eight of "-isystem",
        // leaving "DIR" as its value, while "-IDIR" stays at two.
        if (!isLong)
            for (const OptionSpec& candidate : table)
                if (!candidate.name.starts_with("--") && word.starts_with(candidate.name) && candidate.name.size() > nameEnd)
                    nameEnd = candidate.name.size();
        // For a long option without '=' nameEnd is npos, and substr then yields the whole word.
        const std::string name = word.substr(0, nameEnd);
        const OptionSpec* known = nullptr;
        for (const OptionSpec& candidate : table)
            if (candidate.name == name)
                known = &candidate;
        if (!known) {
            problem = "unknown option '" + word + "'";
            return false;
        }
        std::string value;
        // True for "--compiler=" as well, which therefore means an empty value and does not take
        // the next argument.
        const bool attached = nameEnd != std::string::npos && nameEnd < word.size();
        if (known->takesValue) {
            if (attached) {
                // A long option's '=' is skipped; a short option has no separator, so "-o=x"
                // yields "=x".
                value = word.substr(isLong ? nameEnd + 1 : nameEnd);
            } else if (i + 1 < argc) {
                // The next word is taken whatever it looks like, even with a leading '-', and
                // advancing `i` keeps the loop from reading it again as an option or operand.
                value = argv[++i];
            } else {
                problem = "option '" + name + "' needs a value";
                return false;
            }
        } else if (attached) {
            problem = "option '" + name + "' takes no value";
            return false;
        }
        if (!known->set(options, value, problem))
            return false;
    }

    if (operands.empty()) {
        problem = "no input file";
        return false;
    }
    // The input is consumed by the first reading, so a second "-" would find nothing left.
    if (std::count(operands.begin(), operands.end(), "-") > 1) {
        problem = "standard input ('-') can be read once only";
        return false;
    }
    options.files = operands;
    // Checked after all words are read, so the result does not depend on which of the two came
    // first; the same goes for --compiler-file below.
    if (options.fromCompiler && options.noCompiler) {
        problem = "--from-compiler and --no-compiler: choose one";
        return false;
    }
    if (options.compilerFile && !options.compiler) {
        problem = "--compiler-file needs --compiler";
        return false;
    }
    return true;
}

} // namespace znl::pp
