// Compiler answers on disk, checked against the compiler's file and the directories they name.
#include "document/compiler_cache.h"

#include "document/compiler_messages.h"
#include "platform/core/atomic_file.h"
#include "platform/core/file_contents.h"
#include "platform/core/message_boxes.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace znl {

namespace {

/// Variables that GCC and Clang read to extend or move their search lists and specs.
constexpr const char* kCompilerVariables[] = {"CPATH", "C_INCLUDE_PATH", "CPLUS_INCLUDE_PATH", "OBJC_INCLUDE_PATH",
                                              "GCC_EXEC_PREFIX", "COMPILER_PATH", "SDKROOT"};

// Relative values are passed over, since they would move the cache with the working directory. An
// empty result means no cache, which entryPath() hands on to both reading and keeping.
std::filesystem::path cacheDirectory() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return std::filesystem::path(cache) / "zanola" / "compilers";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "zanola" / "compilers";
    return {};
}

std::filesystem::path entryPath(const std::string& identity) {
    const std::filesystem::path directory = cacheDirectory();
    if (directory.empty())
        return {};
    std::ostringstream name;
    // The hash only picks the file name. Two identities with the same hash share a file, and
    // readCacheEntry() then turns the wrong one down by comparing the whole identity.
    name << std::hex << std::hash<std::string>{}(identity) << ".txt";
    return directory / name.str();
}

/// The decimal number at the start of `text`, which it leaves behind the number; none without
/// digits or beyond the range of size_t.
std::optional<std::size_t> readLength(std::string_view& text) {
    std::size_t length = 0;
    // from_chars skips no blanks and takes no plus sign, so the number must stand right at the
    // front: "12 0" gives 12 and leaves " 0".
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (failed != std::errc{})
        return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return length;
}

} // namespace

std::optional<std::string> programFile(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    // The fallback applies when PATH is unset; a PATH that is set but empty is one empty entry,
    // the current directory.
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (true) {
        // Testing for the end after the lookup lets the last entry be tried too, even an empty
        // one: "/usr/bin::/opt" tries "/usr/bin", "." and "/opt" in turn.
        const auto colon = rest.find(':');
        const std::string directory(rest.substr(0, colon));
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
        struct stat info {};
        // Directories usually carry the execute bit as well, so access() alone would accept a
        // directory with the program's name.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

std::optional<std::string> compilerIdentity(const std::vector<std::string>& words) {
    if (words.empty())
        return std::nullopt;
    const auto file = programFile(words[0]);
    struct stat info {};
    if (!file || ::stat(file->c_str(), &info) != 0)
        return std::nullopt;
    std::ostringstream identity;
    // stat follows symbolic links, so size, time and inode are those of the link's target:
    // updating the compiler behind an unchanged link still gives a new identity.
    identity << *file << ' ' << info.st_size << ' ' << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << ' '
             << info.st_ino;
    // The brackets keep word boundaries visible: the one word "a b" gives " [a b]", the two words
    // "a" and "b" give " [a] [b]".
    for (const std::string& word : words)
        identity << " [" << word << ']';
    // A variable set to nothing still adds its name and '=', so it differs from an unset one.
    for (const char* variable : kCompilerVariables)
        if (const char* value = std::getenv(variable))
            identity << ' ' << variable << '=' << value;
    return identity.str();
}

bool namedDirectoriesUnchanged(std::string_view messages) {
    bool unchanged = true;
    forEachNamedDirectory(messages, [&unchanged](std::string_view directory, bool listed) {
        std::error_code ignored;
        // With an error code is_directory does not throw; a path that cannot be examined counts as
        // no directory, which makes a listed one changed and leaves an ignored one unchanged.
        if (std::filesystem::is_directory(directory, ignored) != listed)
            unchanged = false;
    });
    return unchanged;
}

// Lengths rather than a separator mark where the outputs part, so they may hold any bytes.
// Standard output "1" with empty standard error gives the identity, then "1 0" on its own line,
// then "1".
std::string cacheEntry(const std::string& identity, const ProgramOutput& output) {
    return identity + "\n" + std::to_string(output.standardOutput.size()) + " " +
           std::to_string(output.standardError.size()) + "\n" + output.standardOutput + output.standardError;
}

std::optional<ProgramOutput> readCacheEntry(std::string_view entry, std::string_view identity) {
    // An identity may itself contain line breaks, so it is compared as a whole prefix instead of
    // being read as a line. The line break required after it rejects an entry whose identity
    // merely continues on the same line.
    if (!entry.starts_with(identity) || !entry.substr(identity.size()).starts_with('\n'))
        return std::nullopt;
    entry.remove_prefix(identity.size() + 1);
    const auto outputLength = readLength(entry);
    if (!outputLength || !entry.starts_with(' '))
        return std::nullopt;
    entry.remove_prefix(1);
    const auto errorLength = readLength(entry);
    if (!errorLength || !entry.starts_with('\n'))
        return std::nullopt;
    entry.remove_prefix(1);
    // The lengths come from a file anyone may have damaged: they must add up to what follows.
    if (*outputLength > entry.size() || *errorLength != entry.size() - *outputLength)
        return std::nullopt;
    ProgramOutput output;
    output.standardOutput = entry.substr(0, *outputLength);
    output.standardError = entry.substr(*outputLength);
    // The exit status is not part of the entry; 0 is right because the callers keep an output only
    // after a run that succeeded.
    output.exitStatus = 0;
    return output;
}

namespace {

/// Whether the directory at `path` is the user's alone (made so when it is new or the user's).
bool ownPrivateDirectory(const std::string& path) {
    ::mkdir(path.c_str(), 0700);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

/// Why an entry cannot be trusted, or null when it can: another user's file, or one that others
/// may write, could carry any macro and include directory into the user's runs.
const char* distrustOf(const std::string& path, FileIdentity& identity) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return "";
    if (!S_ISREG(info.st_mode))
        return "is not a regular file";
    if (info.st_uid != ::geteuid())
        return "belongs to another user";
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return "may be written by other users";
    identity = FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return nullptr;
}

void warnAboutEntry(const std::string& path, const char* what) {
    showNote("The cached answer " + path + " " + what + "; asked again.");
}

} // namespace

void warnDamagedEntry(const std::string& identity) { warnAboutEntry(entryPath(identity).string(), "is damaged"); }

std::optional<ProgramOutput> cachedCompilerOutput(const std::string& identity) {
    const auto path = entryPath(identity);
    if (path.empty())
        return std::nullopt;
    FileIdentity trusted;
    if (const char* distrust = distrustOf(path.string(), trusted)) {
        if (*distrust)
            warnAboutEntry(path.string(), (std::string(distrust) + ", so it is ignored").c_str());
        return std::nullopt;
    }
    const FileRead read = readRegularFile(path.string());
    // Swapped between the check and the read: not the file that was checked.
    if (!read.bytes || !read.identity.sameFile(trusted))
        return std::nullopt;
    auto output = readCacheEntry(*read.bytes, identity);
    if (!output) {
        // A file that hashes alike but keeps another compiler's answer is no damage.
        if (read.bytes->starts_with(identity))
            warnDamagedEntry(identity);
        return std::nullopt;
    }
    if (!namedDirectoriesUnchanged(output->standardError))
        return std::nullopt;
    return output;
}

void keepCompilerOutput(const std::string& identity, const ProgramOutput& output) {
    const auto path = entryPath(identity);
    if (path.empty())
        return;
    const std::filesystem::path directory = path.parent_path();
    std::error_code failed;
    std::filesystem::create_directories(directory.parent_path(), failed);
    if (failed || !ownPrivateDirectory(directory.parent_path().string()) || !ownPrivateDirectory(directory.string()))
        return;
    // An entry that is not the user's own file (a link, a FIFO, another's) is removed, not
    // written through or kept with its owner.
    FileIdentity ignored;
    if (const char* distrust = distrustOf(path.string(), ignored); distrust && *distrust)
        ::unlink(path.c_str());
    AtomicFileWriter writer(path.string());
    if (!writer.begin())
        return;
    writer.write(cacheEntry(identity, output));
    if (writer.commit())
        ::chmod(path.c_str(), 0600);
}

} // namespace znl
