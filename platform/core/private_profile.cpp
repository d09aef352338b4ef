// Reading and rewriting profile files key by key, atomically and under a lock.
#include "platform/core/private_profile.h"

#include "platform/core/ansi.h"
#include "platform/core/atomic_file.h"
#include "platform/core/file_contents.h"
#include "platform/core/paths.h"
#include "platform/core/profile_cache.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>


namespace znl {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// ---- The file as lines ---------------------------------------------------------------------

/// One line of a profile file; text and end joined give back its bytes exactly.
struct Line {
    std::string_view text;
    std::string_view end; ///< "\n", "\r\n", or "" for a last line without one
};

std::vector<Line> splitLines(std::string_view content) {
    std::vector<Line> lines;
    while (!content.empty()) {
        const auto newline = content.find('\n');
        if (newline == std::string_view::npos) {
            lines.push_back({content, {}});
            break;
        }
        std::size_t length = newline;
        if (length > 0 && content[length - 1] == '\r')
            --length;
        lines.push_back({content.substr(0, length), content.substr(length, newline + 1 - length)});
        content.remove_prefix(newline + 1);
    }
    return lines;
}

std::string joinLines(const std::vector<Line>& lines) {
    std::string content;
    for (const Line& line : lines) {
        content += line.text;
        content += line.end;
    }
    return content;
}

enum class LineKind { Other, Section, Key };

struct LineInfo {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::size_t valueOffset = 0; ///< for a key: where its value starts in the line's text
};

LineInfo classify(std::string_view text) {
    const auto body = trim(text);
    if (body.empty() || body.front() == ';')
        return {};
    if (body.front() == '[') {
        auto name = body.substr(1);
        name = name.substr(0, name.find(']'));
        return {LineKind::Section, trim(name), 0};
    }
    const auto equals = text.find('=');
    if (equals == std::string_view::npos || trim(text.substr(0, equals)).empty())
        return {};
    return {LineKind::Key, trim(text.substr(0, equals)), equals + 1};
}

/// The value as readers see it: trimmed, without one pair of surrounding double quotes.
std::string_view readerValue(std::string_view raw) {
    auto value = trim(raw);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

/// The lines of one section: the header line and the lines up to the next header.
struct SectionRange {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionRange> findSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineInfo info = classify(lines[i].text);
        if (info.kind != LineKind::Section || !equalsIgnoringAsciiCase(info.name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && classify(lines[end].text).kind != LineKind::Section)
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const std::vector<Line>& lines, SectionRange range, std::string_view key) {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const LineInfo info = classify(lines[i].text);
        if (info.kind == LineKind::Key && equalsIgnoringAsciiCase(info.name, key))
            return i;
    }
    return std::nullopt;
}

void addUnique(std::vector<std::string>& names, std::string_view name) {
    for (const auto& known : names)
        if (equalsIgnoringAsciiCase(known, name))
            return;
    names.emplace_back(name);
}

std::vector<std::string> keyNames(const std::vector<Line>& lines, std::string_view section) {
    std::vector<std::string> names;
    if (const auto range = findSection(lines, section))
        for (std::size_t i = range->header + 1; i < range->end; ++i)
            if (const LineInfo info = classify(lines[i].text); info.kind == LineKind::Key)
                addUnique(names, info.name);
    return names;
}

std::vector<std::string> sectionNames(const std::vector<Line>& lines) {
    std::vector<std::string> names;
    for (const Line& line : lines)
        if (const LineInfo info = classify(line.text); info.kind == LineKind::Section)
            addUnique(names, info.name);
    return names;
}

/// Names followed by a NUL each and one more NUL at the end.
std::string nulSeparated(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& name : names) {
        list += name;
        list += '\0';
    }
    list += '\0';
    return list;
}

// ---- Editing ---------------------------------------------------------------------------------

/// New lines take the line end the file already uses, so a file from another system keeps its style.
std::string_view lineEndOf(const std::vector<Line>& lines) {
    for (const Line& line : lines)
        if (!line.end.empty())
            return line.end;
    return "\n";
}

/// Gives a last line without a line end the line end `eol`. A CR at the end of its text is text (no
/// LF followed it), so an LF alone would turn it into a CR LF and change the line: `k=v\r` would
/// read as `v`, and a header `[\r` would name another section. A CR LF after it keeps it.
void closeLine(Line& line, std::string_view eol) {
    if (line.end.empty())
        line.end = line.text.ends_with('\r') ? "\r\n" : eol;
}

void removeSections(std::vector<Line>& lines, std::string_view section) {
    // Every copy goes, or a later duplicate would take the deleted section's place for readers.
    while (const auto range = findSection(lines, section))
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                    lines.begin() + static_cast<std::ptrdiff_t>(range->end));
}

void removeKey(std::vector<Line>& lines, std::string_view section, std::string_view key) {
    const auto range = findSection(lines, section);
    if (!range)
        return;
    // A duplicate key line would otherwise surface as the key's value after the delete.
    for (std::size_t i = range->end; i-- > range->header + 1;) {
        const LineInfo info = classify(lines[i].text);
        if (info.kind == LineKind::Key && equalsIgnoringAsciiCase(info.name, key))
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

/// The file `content` with `key` set to `value`.
std::string withKeySet(std::string_view content, std::string_view section, std::string_view key,
                       std::string_view value) {
    auto lines = splitLines(content);
    const std::string eol(lineEndOf(lines));
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    if (const auto range = findSection(lines, section)) {
        if (const auto at = findKey(lines, *range, key)) {
            // Keep the key's spelling and the spacing around '=' that the file had.
            const std::string_view text = lines[*at].text;
            std::size_t kept = classify(text).valueOffset;
            while (kept < text.size() && kBlanks.find(text[kept]) != std::string_view::npos)
                ++kept;
            const std::string replaced = std::string(text.substr(0, kept)) + std::string(value);
            lines[*at].text = replaced;
            return joinLines(lines);
        }
        std::size_t after = range->header;
        for (std::size_t i = range->header + 1; i < range->end; ++i)
            if (classify(lines[i].text).kind == LineKind::Key)
                after = i;
        closeLine(lines[after], eol);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, Line{keyLine, eol});
        return joinLines(lines);
    }
    if (!lines.empty()) {
        closeLine(lines.back(), eol);
        if (!trim(lines.back().text).empty())
            lines.push_back({{}, eol});
    }
    const std::string header = "[" + std::string(section) + "]";
    lines.push_back({header, eol});
    lines.push_back({keyLine, eol});
    return joinLines(lines);
}

std::string edited(std::string_view content, std::string_view section, const char* key, const char* value) {
    if (!key) {
        auto lines = splitLines(content);
        removeSections(lines, section);
        return joinLines(lines);
    }
    if (!value) {
        auto lines = splitLines(content);
        removeKey(lines, section, trim(key));
        return joinLines(lines);
    }
    return withKeySet(content, section, trim(key), value);
}

bool hasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

/// Names and values that would change the file's lines beyond the one key are refused.
bool writable(const char* section, const char* key, const char* value) {
    if (!section || hasLineEnd(section) || trim(section).empty() ||
        std::string_view(section).find(']') != std::string_view::npos)
        return false;
    if (key) {
        const std::string_view name = trim(key);
        if (hasLineEnd(key) || name.empty() || name.find('=') != std::string_view::npos ||
            name.front() == '[' || name.front() == ';')
            return false;
    }
    return !value || !hasLineEnd(value);
}

// ---- Files -----------------------------------------------------------------------------------

/// Where the cache keeps `file`: its path made absolute, so that a relative name means the same
/// file after the current directory changed. None where `privateProfilePath` has none.
std::optional<std::string> cachedPath(const char* file) {
    auto path = privateProfilePath(file);
    if (path && path->front() != '/')
        if (const auto full = fullPath(*path))
            return full;
    return path;
}

/// The file as this process last read it (reading it now the first time); null when there is no
/// path for it. Readers take no lock: every write replaces the file by rename, so a read sees
/// either the whole old file or the whole new one.
std::shared_ptr<const ProfileFile> readProfile(const char* file) {
    const auto path = cachedPath(file);
    if (!path)
        return nullptr;
    return ProfileCache::instance().file(*path);
}

/// The file's lines as this process last read it; none for a missing or unreadable file.
std::vector<Line> linesOf(const ProfileFile* file) {
    return file && file->bytes ? splitLines(*file->bytes) : std::vector<Line>{};
}

/// Creates `directory` and its missing parents, private to the user as configuration should be.
bool makeDirectories(const std::string& directory) {
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string part = directory.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

/// The exclusive lock a writer holds across its read-modify-write.
///
/// It locks the profile file itself, so no lock files gather beside the user's profiles. A write
/// replaces the file by rename, so a writer that waited may wake holding the inode that was just
/// replaced; it then finds another inode under the path and locks that one instead.
class WriteLock {
public:
    WriteLock(std::string path, bool create) : path_(std::move(path)), deadline_(Clock::now() + kLockTimeLimit) {
        Attempt attempt = Attempt::Retry;
        // However busy the other writers are, this one waits its turn; only a holder that keeps
        // the lock past the time limit (a hung program) makes the write fail.
        while (attempt == Attempt::Retry && Clock::now() < deadline_)
            attempt = tryLock(create);
        missing_ = attempt == Attempt::Missing;
    }
    ~WriteLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool held() const { return fd_ >= 0; }
    /// The file does not exist and the writer did not ask to create it.
    bool missing() const { return missing_; }
    bool created() const { return created_; }
    int fd() const { return fd_; }

    /// Removes the empty file this writer created when its write failed; the lock still keeps
    /// other writers out, and they notice the vanished inode as they would a replaced one.
    void discardCreated() {
        if (created_)
            ::unlink(path_.c_str());
    }

private:
    enum class Attempt { Locked, Retry, Missing, Failed };
    using Clock = std::chrono::steady_clock;
    /// How long a writer waits for the others before its write fails.
    static constexpr std::chrono::seconds kLockTimeLimit{10};

    /// 0 once `fd` is locked, -1 when the time limit passed first. The wait polls, from a
    /// millisecond up to 20, since a blocking lock has no time limit; flock is kept, so that
    /// viewers of other versions running at the same time exclude each other still.
    int waitForLock(int fd) const {
        std::chrono::microseconds pause{1000};
        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                return 0;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return -1;
            if (Clock::now() >= deadline_)
                return -1;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::microseconds{20000});
        }
    }

    Attempt tryLock(bool create) {
        ProfileCache::countAccess();
        bool created = false;
        int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            if (!create)
                return Attempt::Missing;
            fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno == EEXIST)
                return Attempt::Retry; // another writer created it first: lock theirs
            created = fd >= 0;
        }
        if (fd < 0)
            return Attempt::Failed;
        const int locked = waitForLock(fd);
        struct stat held {}, named {};
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            fd_ = fd;
            created_ = created;
            return Attempt::Locked;
        }
        ::close(fd);
        return locked == 0 ? Attempt::Retry : Attempt::Failed;
    }

    std::string path_;
    Clock::time_point deadline_;
    int fd_ = -1;
    bool missing_ = false;
    bool created_ = false;
};

/// The reader's value of `key`, or none when the file, the section or the key is missing.
std::optional<std::string> findValue(const char* section, const char* key, const char* file) {
    const auto content = readProfile(file);
    const auto lines = linesOf(content.get());
    if (const auto range = findSection(lines, trim(section)))
        if (const auto at = findKey(lines, *range, trim(key))) {
            const std::string_view text = lines[*at].text;
            return std::string(readerValue(text.substr(classify(text).valueOffset)));
        }
    return std::nullopt;
}

/// Runs one write: locks `file` (creating it when `create` and missing), gives its bytes to
/// `change` and replaces the file with the result. A missing file that is not to be created is
/// left missing, which is success; a change to the same bytes writes nothing.
template <typename Change>
bool replaceUnderLock(const char* file, bool create, Change change) {
    const auto path = cachedPath(file);
    if (!path)
        return false;
    // Whatever happened, this process's readers see the file as it is now, the keys that other
    // programs wrote since it was last read included.
    struct Reread {
        const std::string& path;
        ~Reread() { ProfileCache::instance().reload(path); }
    } reread{*path};
    if (create && std::string_view(file).find('/') == std::string_view::npos &&
        !makeDirectories(std::string(directoryPart(*path))))
        return false;
    WriteLock lock(*path, create);
    if (lock.missing())
        return true;
    if (!lock.held())
        return false;
    const auto old = readAll(lock.fd());
    if (!old)
        return false;
    const std::string replacement = change(*old);
    if (replacement == *old && !lock.created())
        return true;
    AtomicFileWriter writer(*path);
    if (writer.begin()) {
        writer.write(replacement);
        if (writer.commit())
            return true;
    }
    lock.discardCreated();
    return false;
}

} // namespace

std::optional<std::string> windowsDirectory() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return joinPath(config, "zanola");
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!home || !home[0])
        return std::nullopt;
    return joinPath(joinPath(home, ".config"), "zanola");
}

std::optional<std::string> privateProfilePath(const char* file) {
    if (!file || !file[0])
        return std::nullopt;
    if (std::string_view(file).find('/') != std::string_view::npos)
        return std::string(file);
    const auto directory = windowsDirectory();
    if (!directory)
        return std::nullopt;
    return joinPath(*directory, file);
}

std::string getPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    const char* file) {
    if (!section)
        return nulSeparated(privateProfileSections(file));
    if (!key)
        return nulSeparated(privateProfileKeys(section, file));
    if (auto value = findValue(section, key, file))
        return std::move(*value);
    return defaultValue ? defaultValue : "";
}

int getPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file) {
    if (!section || !key)
        return defaultValue;
    const auto value = findValue(section, key, file);
    if (!value)
        return defaultValue;
    std::size_t i = 0;
    bool negative = false;
    if (i < value->size() && ((*value)[i] == '+' || (*value)[i] == '-'))
        negative = (*value)[i++] == '-';
    if (i >= value->size() || (*value)[i] < '0' || (*value)[i] > '9')
        return defaultValue;
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long magnitude = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + ((*value)[i] - '0'), kLimit);
    const long long number = negative ? -magnitude : magnitude;
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

bool writePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
    if (!writable(section, key, value))
        return false;
    const bool removing = !key || !value;
    return replaceUnderLock(file, !removing,
                            [&](const std::string& old) { return edited(old, trim(section), key, value); });
}

bool copyPrivateProfile(const char* source, const char* destination) {
    // A copy takes the source as it is now, not as this process last read it.
    const auto path = cachedPath(source);
    const auto read = path ? ProfileCache::instance().reload(*path) : nullptr;
    if (!read || !read->bytes)
        return false;
    return replaceUnderLock(destination, true, [&](const std::string&) { return *read->bytes; });
}

std::vector<std::string> privateProfileKeys(const char* section, const char* file) {
    if (!section)
        return {};
    const auto content = readProfile(file);
    return keyNames(linesOf(content.get()), trim(section));
}

std::vector<std::string> privateProfileSections(const char* file) {
    const auto content = readProfile(file);
    return sectionNames(linesOf(content.get()));
}

void checkPrivateProfiles() { ProfileCache::instance().checkAll(); }

void checkPrivateProfile(const char* file) {
    if (const auto path = cachedPath(file))
        ProfileCache::instance().check(*path);
}

std::uint64_t privateProfileFileAccesses() { return ProfileCache::accesses(); }

std::string getProfileString(const char* section, const char* key, const char* defaultValue) {
    return getPrivateProfileString(section, key, defaultValue, kSystemProfileName);
}

int getProfileInt(const char* section, const char* key, int defaultValue) {
    return getPrivateProfileInt(section, key, defaultValue, kSystemProfileName);
}

bool writeProfileString(const char* section, const char* key, const char* value) {
    return writePrivateProfileString(section, key, value, kSystemProfileName);
}

} // namespace znl
