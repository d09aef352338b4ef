// Building the include directory list from the settings and searching it for an included file.
#include "preprocess/include_search.h"

#include "platform/core/paths.h"
#include "preprocess/run_questions.h"
#include "preprocess/run_settings.h"
#include "text/result_codes.h"
#include "text/text_file.h"

#include <algorithm>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace znl {

namespace {
/// The working directory as a full path, or "" when there is none (unset, or not expandable).
std::string workingDirectory(const std::string& setting, RunQuestions& questions) {
    if (setting.empty())
        return {};
    const auto full = fullPath(setting);
    if (!full)
        return {};
    // Paths are case-sensitive: "src" and "Src" are different directories, so compare exactly.
    if (*full != setting)
        questions.workingDirectoryExpanded(*full);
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
bool searchable(const EngineString& directory) {
    struct stat info {};
    return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && ::access(directory.c_str(), X_OK) == 0;
}
} // namespace

void IncludeSearch::build(const RunSettings& settings, RunQuestions& questions) {
    directories_.clear();
    const std::string working = workingDirectory(settings.workingDirectory, questions);
    const auto add = [&](std::string_view item) {
        std::string entry;
        if (entryFor(item, working, entry))
            directories_.emplace_back(entry);
        else
            questions.includeDirectoryRefused(item);
    };
    for (const std::string& item : settings.quoteDirectories)
        if (!item.empty())
            add(item);
    quoteCount_ = directories_.size();
    if (!working.empty())
        directories_.emplace_back(working);

    std::string_view rest = settings.includeDirectories;
    while (!rest.empty()) {
        const auto separator = rest.find(';');
        const std::string_view item = rest.substr(0, separator);
        rest = separator == std::string_view::npos ? std::string_view{} : rest.substr(separator + 1);
        if (!item.empty())
            add(item);
    }
}

int IncludeSearch::load(TEXT_FILE& file, const std::string& name, RunQuestions& questions) const {
    std::size_t found = 0;
    return load(file, name, false, 0, &found, nullptr, questions);
}

int IncludeSearch::load(TEXT_FILE& file, const std::string& name, bool angled, std::size_t first, std::size_t* found,
                        std::vector<std::string>* searched, RunQuestions& questions) const {
    bool anySearched = false;
    for (std::size_t index = angled ? std::max(first, quoteCount_) : first; index < directories_.size(); ++index) {
        const EngineString& directory = directories_[index];
        if (searchable_.size() != directories_.size())
            searchable_.assign(directories_.size(), -1);
        if (searchable_[index] < 0)
            searchable_[index] = searchable(directory) ? 1 : 0;
        if (!searchable_[index])
            continue;
        anySearched = true;
        if (searched && std::find(searched->begin(), searched->end(), std::string_view(directory)) == searched->end())
            searched->emplace_back(directory);
        // As with a current directory, an absolute name is opened as it stands.
        const std::string path = !name.empty() && name.front() == '/' ? name : joinPath(directory, name);
        if (path.size() >= kMaxPath)
            continue;
        const int code = openWhereFound(file, path);
        if (code != kCannotOpen) {
            *found = index;
            return code;
        }
    }
    if (!anySearched && first == 0)
        questions.noValidIncludeDirectory();
    return kCannotOpen;
}

int openWhereFound(TEXT_FILE& file, const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return kCannotOpen;
    return file.open(path);
}

bool IncludeSearch::finds(const std::string& name, bool angled) const {
    struct stat info {};
    if (!name.empty() && name.front() == '/')
        return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    for (std::size_t index = angled ? quoteCount_ : 0; index < directories_.size(); ++index)
        if (::stat(joinPath(directories_[index], name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return true;
    return false;
}

} // namespace znl
