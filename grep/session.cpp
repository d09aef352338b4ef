// The fields of a grep session and their setters.
#include "grep/session.h"

#include "grep/search.h"
#include "platform/core/paths.h"

#include <sys/stat.h>
#include <unistd.h>

namespace znl::grep {

namespace {

/// What changing into the directory would allow: it exists, is a directory and may be entered.
bool canEnter(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string currentDirectory() {
    char buffer[kMaxPath];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

const char* store(std::optional<std::string>& field, const char* text) {
    if (text && *text)
        field = text;
    else
        field.reset();
    return field ? field->c_str() : nullptr;
}

} // namespace

Session::~Session() { abandonSearch(*this); }

const char* Session::setDirectory(const char* path) {
    // The process's current directory is never changed: a relative path is resolved against the
    // old directory directly, which is what changing into it first would have given.
    std::string base = directory && canEnter(*directory) ? *directory : currentDirectory();
    std::string result = base;
    if (path && *path) {
        const auto full = fullPath(path[0] == '/' ? std::string(path) : joinPath(base, path));
        if (full && canEnter(*full))
            result = *full;
    }
    return store(directory, result.c_str());
}

const char* Session::setFilters(const char* text) { return store(filters, text); }

const char* Session::setPattern(const char* text) { return store(pattern, text); }

std::uint16_t Session::notify(std::uint16_t code, std::uint32_t value, std::intptr_t data) {
    return callBack ? callBack(this, code, value, data) : 0;
}

void Session::setObserver(SessionObserver* observer) {
    observer_ = observer;
    results.setObserver(observer);
}

} // namespace znl::grep
