// Reading compilation databases and the preprocessing options of compiler commands.
#include "preprocess/compile_commands.h"

#include "platform/core/command_words.h"
#include "platform/core/file_contents.h"
#include "preprocess/compiler_options.h"
#include "preprocess/json_document.h"

#include <array>
#include <map>
#include <set>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <utility>

namespace znl {
namespace {

namespace fs = std::filesystem;

/// Sources read when looking for the includer of a header; a database of a large project holds
/// tens of thousands, and a header without an entry must not cost a read of all of them.
constexpr std::size_t kMaxScannedSources = 2000;

// A path that is already absolute ignores `directory`. Normalising works on the text alone and
// never asks the disk, so "../inc/a.h" in "/p/build" becomes "/p/inc/a.h", and links are not
// resolved. Paths in this code are compared as strings, so both sides must have been normalised
// this way.
std::string absolute(const std::string& path, const std::string& directory) {
    fs::path result(path);
    if (result.is_relative())
        result = fs::path(directory) / result;
    return result.lexically_normal().string();
}

// `substr` stops at the end of a shorter text, which then simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Options whose value may follow as the next word; the value is otherwise joined to the option.
constexpr std::array<std::string_view, 29> kOptionsWithValue{
    "-B", "-D", "-U", "-I", "-iquote", "-isystem", "-idirafter", "-include", "--include", "-imacros", "-x", "-o", "-MF",
    "-MT", "-MQ", "-MJ", "-target", "--sysroot", "-isysroot", "-Xclang", "-arch", "-iprefix",
    "-iwithprefix", "-iwithprefixbefore", "-Xpreprocessor", "-Xlinker", "-Xassembler", "-mllvm", "-wrapper",
};

// Only the bare option matches here. "-DX" does not, and is split by the joined forms in
// `compileSettings`.
bool takesValue(std::string_view option) {
    for (const std::string_view known : kOptionsWithValue)
        if (option == known)
            return true;
    return false;
}

// A plain scan of the lines, without preprocessing: includes in inactive branches or in block
// comments count too. `#  include <a.h>` yields "<a.h". An unreadable source yields no names.
std::vector<std::string> includesOf(const std::string& source) {
    std::vector<std::string> names;
    const std::optional<std::string> text = readFileContents(source);
    if (!text)
        return names;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#')
            continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0)
            continue;
        // Seven characters are the length of "include". `include_next` or a macro name after the
        // directive leaves something other than a delimiter here, so such lines are skipped.
        at = line.find_first_not_of(" \t", at + 7);
        if (at == std::string::npos || (line[at] != '"' && line[at] != '<'))
            continue;
        const std::size_t end = line.find(line[at] == '"' ? '"' : '>', at + 1);
        if (end != std::string::npos)
            names.push_back(line.substr(at, end - at)); // the opening delimiter stays as a kind mark
    }
    return names;
}

/// The files the sources of a database include, each file read once however many sources reach
/// it; a header searched for in a large project is read for the sources that reach it, not once
/// per source.
class IncludeGraph {
public:
    const std::vector<std::string>& includesOf(const std::string& file) {
        const auto [known, added] = includes_.try_emplace(file);
        if (added)
            known->second = znl::includesOf(file);
        return known->second;
    }
    /// Files read so far: a lookup ends when it has read this many.
    std::size_t filesRead() const { return includes_.size(); }

private:
    std::map<std::string, std::vector<std::string>> includes_;
};

/// At most this many files are read for one header's lookup.
constexpr std::size_t kMaxReadFiles = 50000;

/// Where an include of `name` from `includer` leads with `settings`, as gcc searches: a quoted one
/// beside its includer first, then -iquote, then -I, -isystem and -idirafter (the compiler's own
/// directories hold no file of the project). Empty when none of them holds it.
std::string resolved(const std::string& include, const std::string& includer, const CompileSettings& settings) {
    const bool quoted = include[0] == '"';
    const std::string name = include.substr(1);
    std::error_code ignored;
    if (!name.empty() && name.front() == '/')
        return fs::is_regular_file(name, ignored) ? fs::path(name).lexically_normal().string() : std::string();
    std::vector<std::string> beside;
    if (quoted)
        beside.push_back(fs::path(includer).parent_path().string());
    const std::vector<std::string> empty;
    for (const std::vector<std::string>* list : {&std::as_const(beside), quoted ? &settings.quoteDirectories : &empty,
                                                 &settings.includeDirectories, &settings.systemDirectories,
                                                 &settings.afterDirectories})
        for (const std::string& directory : *list)
            if (const std::string path = absolute(name, directory); fs::is_regular_file(path, ignored))
                return path;
    return {};
}

/// Whether `header` is reached from the source of `entry` through any chain of includes.
bool reaches(const CompileEntry& entry, const std::string& header, IncludeGraph& graph) {
    const CompileSettings settings = compileSettings(entry.arguments, entry.directory);
    std::vector<std::string> pending{entry.file};
    std::set<std::string> seen{entry.file};
    while (!pending.empty() && graph.filesRead() < kMaxReadFiles) {
        const std::string file = std::move(pending.back());
        pending.pop_back();
        for (const std::string& include : graph.includesOf(file)) {
            std::string path = resolved(include, file, settings);
            if (path == header)
                return true;
            if (!path.empty() && seen.insert(path).second)
                pending.push_back(std::move(path));
        }
    }
    return false;
}

} // namespace

CompileSettings compileSettings(const std::vector<std::string>& arguments, const std::string& directory) {
    CompileSettings settings;
    settings.directory = directory;
    if (arguments.empty())
        return settings;
    settings.compiler = arguments[0];
    struct Joined {
        std::string_view option;
        std::vector<std::string>* list;
    };
    const std::array<Joined, 7> lists{{
        {"--include=", &settings.includeFiles},
        {"-iquote", &settings.quoteDirectories},
        {"-isystem", &settings.systemDirectories},
        {"-idirafter", &settings.afterDirectories},
        {"-include", &settings.includeFiles},
        {"-imacros", &settings.macroFiles},
        {"-I", &settings.includeDirectories},
    }};
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        std::string option = word, value;
        bool separate = false;
        if (takesValue(word) && i + 1 < arguments.size()) {
            value = arguments[++i];
            separate = true;
        }
        if (!separate) {
            // Joined forms: -DX, -Idir, -isystemdir, -xc++; the longest option names first.
            for (const Joined& joined : lists) {
                if (startsWith(word, joined.option) && word.size() > joined.option.size()) {
                    option = joined.option;
                    value = word.substr(joined.option.size());
                    separate = true;
                    break;
                }
            }
            if (!separate && word.size() > 2 && (startsWith(word, "-D") || startsWith(word, "-U") || startsWith(word, "-x"))) {
                option = word.substr(0, 2);
                value = word.substr(2);
                separate = true;
            }
        }
        if (!separate) {
            if (startsWith(word, "-std=") || startsWith(word, "--std="))
                settings.standard = word.substr(word.find('=') + 1);
            if (word == "-nostdinc")
                settings.noStandardIncludes = true;
            const CompilerWordUse use = compilerWordUse(word);
            if (use == CompilerWordUse::Reaches)
                settings.compilerOptions.push_back(word);
            else if (use == CompilerWordUse::LeftOut)
                settings.leftOut.push_back(word);
            continue;
        }
        if (option == "-D" || option == "-U") {
            settings.macros.push_back(MacroOption{option == "-D", value});
            continue;
        }
        if (option == "-x") {
            settings.language = value;
            continue;
        }
        if (option == "--include")
            option = "-include";
        bool listed = false;
        for (const Joined& joined : lists) {
            if (option != joined.option)
                continue;
            // gcc looks for a forced file in its working directory first, then along the quoted
            // include's chain: a name the directory does not hold stays a name for the run to find.
            const bool file = joined.list == &settings.includeFiles || joined.list == &settings.macroFiles;
            const std::string path = absolute(value, directory);
            std::error_code ignored;
            joined.list->push_back(file && fs::path(value).is_relative() && !fs::exists(path, ignored) ? value : path);
            listed = true;
        }
        if (listed)
            continue;
        const CompilerWordUse use = compilerOptionUse(option, value);
        if (use == CompilerWordUse::Reaches) {
            const bool path = option != "-target";
            settings.compilerOptions.push_back(option);
            settings.compilerOptions.push_back(path ? absolute(value, directory) : value);
        } else if (use == CompilerWordUse::LeftOut) {
            settings.leftOut.push_back(option + " " + value);
        }
    }
    return settings;
}

std::optional<CompilationDatabase> CompilationDatabase::read(const std::string& path, std::string* error) {
    const FileRead read = readRegularFile(path);
    if (!read.bytes) {
        *error = read.message(path);
        return std::nullopt;
    }
    const std::optional<std::string>& text = read.bytes;
    std::string problem;
    const std::optional<Json> document = readJson(*text, &problem);
    if (!document) {
        *error = path + ": " + problem;
        return std::nullopt;
    }
    if (!document->is_array()) {
        *error = path + ": not an array of entries";
        return std::nullopt;
    }
    // A relative directory is taken from the database's own directory.
    const std::string home = fs::absolute(fs::path(path)).parent_path().string();
    CompilationDatabase database;
    for (std::size_t i = 0; i < document->size(); ++i) {
        const Json& item = (*document)[i];
        const std::string* directory = jsonString(item, "directory");
        const std::string* file = jsonString(item, "file");
        const auto arguments = item.find("arguments");
        const std::string* command = jsonString(item, "command");
        CompileEntry entry;
        bool usable = directory && file;
        if (usable && arguments != item.end() && arguments->is_array()) {
            for (const Json& word : *arguments)
                if (word.is_string())
                    entry.arguments.push_back(word.get_ref<const std::string&>());
        } else if (usable && command) {
            auto words = splitCommandWords(*command);
            usable = words.has_value();
            if (words)
                entry.arguments = std::move(*words);
        } else {
            usable = false;
        }
        if (!usable || entry.arguments.empty()) {
            *error = path + ": entry " + std::to_string(i + 1) +
                     " needs \"directory\", \"file\" and \"arguments\" or a \"command\" that splits into words";
            return std::nullopt;
        }
        entry.directory = absolute(*directory, home);
        entry.file = absolute(*file, entry.directory);
        database.entries_.push_back(std::move(entry));
    }
    return database;
}

const CompileEntry* CompilationDatabase::entryFor(const std::string& file) const {
    const std::string wanted = fs::path(file).lexically_normal().string();
    for (const CompileEntry& entry : entries_)
        if (entry.file == wanted)
            return &entry;
    const fs::path header(wanted);
    for (const CompileEntry& entry : entries_) {
        const fs::path source(entry.file);
        if (source.parent_path() == header.parent_path() && source.stem() == header.stem())
            return &entry;
    }
    IncludeGraph graph;
    for (std::size_t i = 0; i < entries_.size() && i < kMaxScannedSources; ++i)
        if (reaches(entries_[i], wanted, graph))
            return &entries_[i];
    return nullptr;
}

std::string findCompilationDatabase(const std::string& file) {
    std::error_code ignored;
    fs::path directory = fs::absolute(fs::path(file), ignored).lexically_normal().parent_path();
    for (;;) {
        // Any file of the name is the database: one that is no regular file (a FIFO) is then
        // refused with a message, not passed over for one further up.
        for (const fs::path& candidate : {directory / "compile_commands.json", directory / "build" / "compile_commands.json"})
            if (fs::exists(candidate, ignored) && !fs::is_directory(candidate, ignored))
                return candidate.string();
        if (directory == directory.parent_path() || directory.empty())
            return {};
        directory = directory.parent_path();
    }
}

} // namespace znl
