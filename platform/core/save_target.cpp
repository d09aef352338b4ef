// Comparing what a path names now with what was loaded from it.
#include "platform/core/save_target.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace znl {

namespace {

bool inGroup(gid_t group) {
    if (group == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<std::size_t>(count) : 0);
    const int got = count > 0 ? ::getgroups(count, groups.data()) : 0;
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

bool writableByMode(const struct stat& info) {
    if (info.st_uid == ::geteuid())
        return info.st_mode & S_IWUSR;
    if (inGroup(info.st_gid))
        return info.st_mode & S_IWGRP;
    return info.st_mode & S_IWOTH;
}

} // namespace

bool writableByMode(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && writableByMode(info);
}

SaveTarget saveTargetState(const std::string& path, const FileIdentity& loaded) {
    // Through a link: a link put in the file's place names another file, while one the user saved
    // through on purpose still names the file that was written.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return SaveTarget::Missing;
    const FileIdentity now{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    if (loaded.known() && !now.sameFile(loaded))
        return SaveTarget::Replaced;
    if (loaded.known() && !(now == loaded))
        return SaveTarget::Changed;
    return writableByMode(info) ? SaveTarget::Unchanged : SaveTarget::ReadOnly;
}

} // namespace znl
