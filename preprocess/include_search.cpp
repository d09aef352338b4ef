// Building the include directory list from the settings and searching it for an included file.
#include "preprocess/include_search.h"

#include "platform/core/paths.h"
#include "preprocess/run_questions.h"
#include "preprocess/run_settings.h"
#include "text/result_codes.h"
#include "text/text_file.h"

#include <algorithm>
#include <optional>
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


/// A directory as the file system knows it, so that two spellings of one directory are one.
struct DirectoryIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const DirectoryIdentity&) const = default;
};

std::optional<DirectoryIdentity> identityOf(const std::string& directory) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return DirectoryIdentity{info.st_dev, info.st_ino};
}

/// One of gcc's chains of directories: each directory once, none that does not exist, none that
/// `later` (the system chain) holds.
class DirectoryChain {
public:
    void add(const std::string& directory, const DirectoryChain* later) {
        const std::optional<DirectoryIdentity> identity = identityOf(directory);
        if (!identity || holds(*identity) || (later && later->holds(*identity)))
            return;
        identities_.push_back(*identity);
        directories_.push_back(directory);
    }
    const std::vector<std::string>& directories() const { return directories_; }

private:
    bool holds(const DirectoryIdentity& identity) const {
        return std::find(identities_.begin(), identities_.end(), identity) != identities_.end();
    }
    std::vector<DirectoryIdentity> identities_;
    std::vector<std::string> directories_;
};

/// The items of a ";"-separated list, empty ones left out.
std::vector<std::string_view> listItems(std::string_view rest) {
    std::vector<std::string_view> items;
    while (!rest.empty()) {
        const auto separator = rest.find(';');
        const std::string_view item = rest.substr(0, separator);
        rest = separator == std::string_view::npos ? std::string_view{} : rest.substr(separator + 1);
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}
} // namespace

void IncludeSearch::build(const RunSettings& settings, RunQuestions& questions) {
    directories_.clear();
    searchable_.clear();
    full_ = settings.expressionMode == ExpressionMode::Full;
    const std::string working = workingDirectory(settings.workingDirectory, questions);
    // The entries the settings give, in their order: the quote chain, the include chain, the
    // system chain.
    std::vector<std::string> chains[3];
    const auto add = [&](std::vector<std::string>& chain, std::string_view item) {
        std::string entry;
        if (entryFor(item, working, entry))
            chain.push_back(std::move(entry));
        else
            questions.includeDirectoryRefused(item);
    };
    for (const std::string& item : settings.quoteDirectories)
        if (!item.empty())
            add(chains[0], item);
    for (const std::string_view item : listItems(settings.includeDirectories))
        add(chains[1], item);
    for (const std::string& item : settings.systemDirectories)
        if (!item.empty())
            add(chains[2], item);

    if (!full_) {
        directories_.assign(chains[0].begin(), chains[0].end());
        quoteCount_ = directories_.size();
        if (!working.empty())
            directories_.emplace_back(working);
        for (const std::vector<std::string>& chain : {chains[1], chains[2]})
            directories_.insert(directories_.end(), chain.begin(), chain.end());
        return;
    }
    DirectoryChain quote, include, system;
    for (const std::string& directory : chains[2])
        system.add(directory, nullptr);
    for (const std::string& directory : chains[1])
        include.add(directory, &system);
    for (const std::string& directory : chains[0])
        quote.add(directory, &system);
    for (const DirectoryChain* chain : {&quote, &include, &system}) {
        directories_.insert(directories_.end(), chain->directories().begin(), chain->directories().end());
        if (chain == &quote)
            quoteCount_ = directories_.size();
    }
}

int IncludeSearch::load(TEXT_FILE& file, const std::string& name, RunQuestions& questions) const {
    std::size_t found = 0;
    return load(file, name, false, 0, &found, nullptr, questions);
}

int IncludeSearch::load(TEXT_FILE& file, const std::string& name, bool angled, std::size_t first, std::size_t* found,
                        std::vector<std::string>* searched, RunQuestions& questions) const {
    // Compilers open an absolute name as it stands, whatever the list holds.
    if (full_ && !name.empty() && name.front() == '/')
        return openWhereFound(file, name);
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
    if (!anySearched && first == 0 && !full_)
        questions.noValidIncludeDirectory();
    return kCannotOpen;
}

int openWhereFound(TEXT_FILE& file, const std::string& path) {
    // An absolute path is opened as it stands, so the open itself finds out: a stat first would
    // walk the path twice for every header found.
    struct stat info {};
    if (!path.starts_with('/') && ::stat(path.c_str(), &info) != 0)
        return kCannotOpen;
    return file.openAsFound(path);
}

bool IncludeSearch::finds(const std::string& name, bool angled, std::size_t first) const {
    struct stat info {};
    if (!name.empty() && name.front() == '/')
        return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    for (std::size_t index = angled ? std::max(first, quoteCount_) : first; index < directories_.size(); ++index)
        if (::stat(joinPath(directories_[index], name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return true;
    return false;
}

} // namespace znl
