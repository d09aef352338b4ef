// Directory listings of the walk, sorted by name so that every machine lists results alike.
#include "grep/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace znl::grep {

namespace {

// Matches greedily from left to right and, on a mismatch, lets the last '*' take one more
// character. Mask "*.c" on "a.c.c" first pairs ".c" at index 1, runs out of mask at index 3, then
// retries from 2 and 3 and succeeds.
bool wildcardMatches(std::string_view mask, std::string_view name) {
    // Iterative matching with one backtrack point: the last '*' seen.
    std::size_t m = 0, n = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        // Tested before the literal comparison, or a '*' in the file name would use up the mask's
        // '*' as an ordinary character.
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
    return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
           name.find('.') == std::string_view::npos && wildcardMatches(mask.substr(0, mask.size() - 2), name);
}

bool isReadOnly(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

std::vector<std::string> listFiles(const std::string& directory, std::string_view mask) {
    std::vector<std::string> names;
    Directory dir(opendir(directory.c_str()));
    if (!dir)
        return names;
    // Entries of unknown type and symbolic links pass this test. The name is copied because the
    // next readdir may overwrite the entry.
    while (const dirent* entry = readdir(dir.get()))
        if (entry->d_type != DT_DIR && maskMatches(mask, entry->d_name))
            names.emplace_back(entry->d_name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> listSubdirectories(const std::string& directory) {
    std::vector<std::string> names;
    Directory dir(opendir(directory.c_str()));
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get())) {
        // The hidden-name test also drops "." and "..", which would lead the walk back into
        // itself.
        if (isHiddenName(entry->d_name) || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN))
            continue;
        struct stat info {};
        // Settles entries of unknown type; the name is looked up relative to the open directory,
        // so no path is joined.
        if (fstatat(dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode) &&
            !isReadOnly(info))
            names.emplace_back(entry->d_name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace znl::grep
