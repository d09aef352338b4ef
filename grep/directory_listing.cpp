// Directory listings of the walk, sorted by name so that every machine lists results alike.
#include "grep/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace znl::grep {

namespace {

// For "*ab" and "aab" the star first takes nothing, 'a' matches and 'b' fails on the second 'a';
// the star then takes one character and "ab" matches the rest.
bool wildcardMatches(std::string_view mask, std::string_view name) {
    // Iterative matching with one backtrack point: the last '*' seen.
    std::size_t m = 0, n = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        // Tested before the plain comparison, so a '*' in the mask stays a wildcard even where the
        // name holds a '*' too.
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest of the name; anything else left in the mask means no
    // match.
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

struct DirectoryCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using Directory = std::unique_ptr<DIR, DirectoryCloser>;

bool isHiddenName(const char* name) { return name[0] == '.'; }

} // namespace

bool maskMatches(std::string_view mask, std::string_view name) {
    if (wildcardMatches(mask, name))
        return true;
    // "*.*" fails on "Makefile" for want of a dot, then matches as "*". Names with a dot get no
    // second try, so "*.c.*" does not name "x.c".
    return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
           name.find('.') == std::string_view::npos && wildcardMatches(mask.substr(0, mask.size() - 2), name);
}

bool isReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

DirectoryContents readDirectory(const std::string& directory, std::string_view mask) {
    DirectoryContents contents;
    Directory dir(opendir(directory.c_str()));
    if (!dir) {
        contents.error = errno;
        return contents;
    }
    for (;;) {
        // readdir returns null both at the end and on failure; only errno tells them apart, and
        // the calls below may have set it.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            contents.error = errno;
            break;
        }
        const char* name = entry->d_name;
        bool directoryEntry = entry->d_type == DT_DIR;
        struct stat info {};
        const bool known = entry->d_type != DT_UNKNOWN;
        // A visible directory needs its mode bits for the read-only test below. Other entries of
        // known type are spared the system call; their zeroed `info` is not consulted.
        if (!known || (directoryEntry && !isHiddenName(name))) {
            if (fstatat(dirfd(dir.get()), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone since it was listed
            directoryEntry = S_ISDIR(info.st_mode);
        }
        // Hidden files are listed like others; the hidden test applies to directories, where it
        // also drops "." and "..".
        if (!directoryEntry) {
            if (maskMatches(mask, name))
                contents.files.emplace_back(name);
        } else if (!isHiddenName(name) &&
                   (!isReadOnly(info) || faccessat(dirfd(dir.get()), name, R_OK | X_OK, AT_EACCESS) != 0)) {
            contents.subdirectories.emplace_back(name);
        }
    }
    // readdir promises no order. The comparison is by bytes, so "B" comes before "a".
    std::sort(contents.files.begin(), contents.files.end());
    std::sort(contents.subdirectories.begin(), contents.subdirectories.end());
    return contents;
}

} // namespace znl::grep
