// Reading each profile file once and again only when it changed.
#include "platform/core/profile_cache.h"

#include <atomic>
#include <cerrno>

namespace znl {

namespace {

std::atomic<std::uint64_t> accessCount{0};

/// How far the file system's time stamps may lag behind the clock a read takes its time from:
/// they come from a coarse clock (a tick of a few milliseconds) and, on a network file system,
/// from the server's. A modification within this margin before a read is not trusted to differ
/// from the next one.
constexpr std::time_t kTimeStampMargin = 2;

struct timespec now() {
    struct timespec time {};
    ::clock_gettime(CLOCK_REALTIME, &time);
    return time;
}

/// Whether a change after the read could leave the file's time stamp as the read saw it.
bool modifiedTooCloseToTheRead(const ProfileFile& file) {
    return file.identity.known() && file.identity.modified.tv_sec + kTimeStampMargin >= file.readAt.tv_sec;
}

} // namespace

ProfileCache& ProfileCache::instance() {
    // Never destroyed: a library's static object may still write its settings while the
    // process ends.
    static ProfileCache* const cache = new ProfileCache;
    return *cache;
}

std::uint64_t ProfileCache::accesses() { return accessCount.load(std::memory_order_relaxed); }

void ProfileCache::countAccess() { accessCount.fetch_add(1, std::memory_order_relaxed); }

std::shared_ptr<const ProfileFile> ProfileCache::load(const std::string& path) {
    auto file = std::make_shared<ProfileFile>();
    file->readAt = now();
    countAccess();
    FileRead read = readRegularFile(path);
    file->bytes = std::move(read.bytes);
    if (file->bytes) {
        file->identity = read.identity;
    } else if (!(read.problem == ReadProblem::CannotOpen && read.error == ENOENT)) {
        // Unreadable but there (no permission, a directory): remember what stands there, so that
        // the file is read again once it is replaced rather than at every check.
        countAccess();
        file->identity = fileIdentity(path);
    }
    files_[path] = file;
    return file;
}

bool ProfileCache::changed(const std::string& path, const ProfileFile& known) {
    countAccess();
    return !(fileIdentity(path) == known.identity) || modifiedTooCloseToTheRead(known);
}

std::shared_ptr<const ProfileFile> ProfileCache::file(const std::string& path) {
    const std::lock_guard lock(mutex_);
    if (const auto found = files_.find(path); found != files_.end())
        return found->second;
    return load(path);
}

std::shared_ptr<const ProfileFile> ProfileCache::reload(const std::string& path) {
    const std::lock_guard lock(mutex_);
    return load(path);
}

void ProfileCache::check(const std::string& path) {
    const std::lock_guard lock(mutex_);
    const auto found = files_.find(path);
    if (found == files_.end() || changed(path, *found->second))
        load(path);
}

void ProfileCache::checkAll() {
    const std::lock_guard lock(mutex_);
    for (auto& [path, file] : files_)
        if (changed(path, *file))
            load(path);
}

} // namespace znl
