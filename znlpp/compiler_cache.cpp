// Compiler answers on disk, checked against the compiler's file and the directories they name.
#include "znlpp/compiler_cache.h"

#include "platform/core/atomic_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace znl::pp {

namespace {

/// Variables that GCC and Clang read to extend or move their search lists and specs.
constexpr const char* kCompilerVariables[] = {"CPATH", "C_INCLUDE_PATH", "CPLUS_INCLUDE_PATH", "OBJC_INCLUDE_PATH",
                                              "GCC_EXEC_PREFIX", "COMPILER_PATH", "SDKROOT"};

// Finds the file that running `name` would start, so that its size and times can be checked. A
// name with a '/' is returned without a look at the disk; compilerIdentity's stat then finds out
// whether it exists.
std::optional<std::string> programFile(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to two usual directories, while an empty one is searched as a
    // single empty element.
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (true) {
        const auto colon = rest.find(':');
        const std::string directory(rest.substr(0, colon));
        // An empty element of PATH means the current directory: "/usr/bin::/bin" tries "./cc" as
        // its second candidate.
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // The end is tested after the candidate, because the last element has no ':' behind it and
        // must be tried too.
        if (colon == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

// Relative or empty values of the variables are passed over, so the cache never depends on the
// working directory. An empty result turns caching off, for reading and for writing.
std::filesystem::path cacheDirectory() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return std::filesystem::path(cache) / "zanola" / "compilers";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "zanola" / "compilers";
    return {};
}

// The hash only picks the file name. Two identities can share one, so the file begins with the
// full identity and the reader compares it.
std::filesystem::path entryPath(const std::string& identity) {
    const std::filesystem::path directory = cacheDirectory();
    if (directory.empty())
        return {};
    std::ostringstream name;
    name << std::hex << std::hash<std::string>{}(identity) << ".txt";
    return directory / name.str();
}

/// Calls `each` (directory, existed) for every directory the compiler's messages name: those it
/// ignored as nonexistent (GCC: `ignoring nonexistent directory "/x"`) and those of its search list.
template <class Each> void forEachNamedDirectory(std::string_view messages, Each each) {
    bool inList = false;
    while (!messages.empty()) {
        // On the last line without a '\n', `end` is npos: substr then takes the whole rest and the
        // loop ends.
        const auto end = messages.find('\n');
        std::string_view line = messages.substr(0, end);
        messages = end == std::string_view::npos ? std::string_view{} : messages.substr(end + 1);
        static constexpr std::string_view kMissing = "ignoring nonexistent directory \"";
        if (line.starts_with(kMissing) && line.ends_with("\"")) {
            // The closing quote is cut off with the prefix: the prefix has 32 characters, so for
            // "/x" the line has 35 and 35 - 32 - 1 leaves 2.
            each(std::string(line.substr(kMissing.size(), line.size() - kMissing.size() - 1)), false);
        } else if (line.ends_with("search starts here:")) {
            // The headings of the quoted and of the angle bracket list both end this way, so the
            // directories of both are reported.
            inList = true;
        } else if (line.starts_with("End of search list.")) {
            inList = false;
        } else if (inList && line.starts_with(' ')) {
            line.remove_prefix(line.find_first_not_of(' '));
            static constexpr std::string_view kFramework = " (framework directory)";
            if (line.ends_with(kFramework))
                line.remove_suffix(kFramework.size());
            each(std::string(line), true);
        }
    }
}

// A change in either direction makes the answer stale: a listed directory that is gone, or a once
// missing one that now exists and would join the search list.
bool directoriesUnchanged(const std::string& messages) {
    bool unchanged = true;
    forEachNamedDirectory(messages, [&unchanged](const std::string& directory, bool existed) {
        // With an error code the test does not throw; a directory that cannot be examined counts
        // as absent.
        std::error_code ignored;
        if (std::filesystem::is_directory(directory, ignored) != existed)
            unchanged = false;
    });
    return unchanged;
}

} // namespace

// Gathers what the compiler's answer depends on: its file, the words of the command and the
// environment variables above. A change in one of them gives another identity and so a new query.
// Without a value nothing is cached and the caller runs the compiler.
std::optional<std::string> compilerIdentity(const std::vector<std::string>& words) {
    if (words.empty())
        return std::nullopt;
    const auto file = programFile(words[0]);
    struct stat info {};
    // stat follows symbolic links, so replacing the file behind a link such as cc is noticed as
    // well.
    if (!file || ::stat(file->c_str(), &info) != 0)
        return std::nullopt;
    std::ostringstream identity;
    identity << *file << ' ' << info.st_size << ' ' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << ' '
             << info.st_ino;
    // The brackets keep word boundaries visible: the single word "a b" gives [a b], two words give
    // [a] [b].
    for (const std::string& word : words)
        identity << " [" << word << ']';
    // An unset variable adds nothing, an empty one adds its name and '=', so the two cases differ.
    for (const char* variable : kCompilerVariables)
        if (const char* value = std::getenv(variable))
            identity << ' ' << variable << '=' << value;
    return identity.str();
}

// Reads back what keepCompilerOutput wrote. Whatever does not fit, such as an absent file, another
// identity, a short file or changed directories, counts as not cached.
std::optional<ProgramOutput> cachedCompilerOutput(const std::string& identity) {
    const auto path = entryPath(identity);
    if (path.empty())
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string keptIdentity;
    std::size_t outputLength = 0, errorLength = 0;
    // get() takes exactly the one line break after the lengths, so that the reads below start at
    // the first byte of the output, even if that is white space. An identity that contains a line
    // break never matches, since getline stops there.
    if (!std::getline(in, keptIdentity) || keptIdentity != identity || !(in >> outputLength >> errorLength) ||
        in.get() != '\n')
        return std::nullopt;
    ProgramOutput output;
    output.standardOutput.resize(outputLength);
    output.standardError.resize(errorLength);
    if (!in.read(output.standardOutput.data(), static_cast<std::streamsize>(outputLength)) ||
        !in.read(output.standardError.data(), static_cast<std::streamsize>(errorLength)))
        return std::nullopt;
    if (!directoriesUnchanged(output.standardError))
        return std::nullopt;
    // The status is not stored: queryCompiler keeps only the output of runs that ended with 0.
    output.exitStatus = 0;
    return output;
}

// Failures are silent because the cache only saves time; the next run asks the compiler again.
void keepCompilerOutput(const std::string& identity, const ProgramOutput& output) {
    const auto path = entryPath(identity);
    std::error_code failed;
    if (path.empty())
        return;
    std::filesystem::create_directories(path.parent_path(), failed);
    if (failed)
        return;
    AtomicFileWriter writer(path.string());
    if (!writer.begin())
        return;
    // The lengths let both outputs follow unescaped: for 5 and 7 bytes the second line is "5 7"
    // and 12 bytes come after it.
    writer.write(identity + "\n" + std::to_string(output.standardOutput.size()) + " " +
                 std::to_string(output.standardError.size()) + "\n");
    writer.write(output.standardOutput);
    writer.write(output.standardError);
    writer.commit();
}

} // namespace znl::pp
