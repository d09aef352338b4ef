// Building the include directory list from the settings and searching it for an included file.
#include "preprocess/include_directories.h"

#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"
#include "settings/profile.h"
#include "text/result_codes.h"
#include "text/text_file.h"

#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace znl {

namespace {
constexpr const char* kWorkingDirectoryNote = "Working directory will be %s.";
constexpr const char* kRefusedDirectoryNote = "Include directory %s will not be used!";
constexpr const char* kNoValidDirectory = "No valid include directory specified.";

struct IncludeSearch {
    std::vector<std::string> directories;
    bool fullRun = false;
    BACKGROUND_CONTROL* control = nullptr;
};

IncludeSearch& search() {
    static IncludeSearch instance;
    return instance;
}

/// The working directory as a full path, or "" when there is none (unset, or not expandable).
std::string workingDirectory() {
    const std::string setting = profile().workingDirectory();
    if (setting.empty())
        return {};
    const auto full = fullPath(setting);
    if (!full)
        return {};
    // Paths are case-sensitive: "src" and "Src" are different directories, so compare exactly.
    if (*full != setting)
        showNote(format(kWorkingDirectoryNote, full->c_str()));
    return *full;
}

/// The list entry for one item of "IncludeDirectories", or none when the item is refused.
bool entryFor(std::string_view item, const std::string& workingDirectory, std::string& entry) {
    if (item.front() == '/') {
        entry.assign(item);
    } else {
        if (workingDirectory.empty())
            return false;
        entry = joinPath(workingDirectory, item);
    }
    if (entry.size() >= kMaxPath)
        return false;
    dropTrailingSeparator(entry);
    return true;
}

/// Whether files can be looked up in `directory` (it exists, is a directory and may be searched).
bool searchable(const std::string& directory) {
    struct stat info {};
    return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(directory.c_str(), X_OK) == 0;
}
} // namespace

void setUpIncludeDirectories(BACKGROUND_CONTROL* control) {
    IncludeSearch& state = search();
    state.fullRun = true;
    state.directories.clear();

    const std::string working = workingDirectory();
    if (!working.empty())
        state.directories.push_back(working);

    const std::string items = profile().includeDirectories();
    std::string_view rest = items;
    while (!rest.empty()) {
        const auto separator = rest.find(';');
        const std::string_view item = rest.substr(0, separator);
        rest = separator == std::string_view::npos ? std::string_view{} : rest.substr(separator + 1);
        if (item.empty())
            continue;
        std::string entry;
        if (entryFor(item, working, entry))
            state.directories.push_back(std::move(entry));
        else
            showNote(format(kRefusedDirectoryNote, std::string(item).c_str()));
    }
    state.control = control;
}

void clearIncludeDirectories() {
    IncludeSearch& state = search();
    state.control = nullptr;
    state.directories.clear();
    state.fullRun = false;
}

bool fullRunInProgress() { return search().fullRun; }

BACKGROUND_CONTROL* runBackgroundControl() { return search().control; }

const std::vector<std::string>& includeDirectoryList() { return search().directories; }

int loadFromIncludeDirectories(TEXT_FILE& file, const std::string& name) {
    bool anySearched = false;
    for (const std::string& directory : search().directories) {
        if (!searchable(directory))
            continue;
        anySearched = true;
        // As with a current directory, an absolute name is opened as it stands.
        const std::string path = !name.empty() && name.front() == '/' ? name : joinPath(directory, name);
        if (path.size() >= kMaxPath)
            continue;
        const int code = file.open(path);
        if (code != kCannotOpen)
            return code;
    }
    if (!anySearched)
        showError(kNoValidDirectory);
    return kCannotOpen;
}

} // namespace znl
