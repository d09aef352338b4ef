// The directories searched for included files during a full run, and the search itself.
#pragma once

#include "platform/core/engine_containers.h"

#include <cstddef>
#include <string>
#include <vector>

namespace znl {

class RunQuestions;
class TEXT_FILE;
struct RunSettings;

/// `file.openAsFound(path)`, but "cannot open" (code 2) at once for a relative path that names
/// nothing: a search tries many directories that do not hold the name, and the open of a relative
/// path resolves its full path first.
int openWhereFound(TEXT_FILE& file, const std::string& path);

/// The include directories of one run, in search order.
class IncludeSearch {
public:
    /// Builds the list from the settings' quote directories, working directory, include
    /// directories (items separated by ";") and system directories, with a note for a working
    /// directory that expands to another text and for each item that cannot be used. An item
    /// starting with '/' is absolute; any other is taken relative to the working directory and
    /// refused without one.
    ///
    /// In full mode the list is gcc's: the quote directories, the include directories, the system
    /// directories, without the working directory (gcc searches no directory it was not given;
    /// quoted includes look beside their includer first, which the caller does), and without a
    /// directory that does not exist or was given before: an include or quote directory that is
    /// also a system directory is searched as the system one.
    void build(const RunSettings& settings, RunQuestions& questions);

    const EngineVector<EngineString>& directories() const { return directories_; }

    /// Loads `name` into `file` from the first include directory that holds it: the directories
    /// are tried in order and the first load whose result is not "cannot open" (code 2) ends the
    /// search. Directories are never made current: the file is found by joining directory and
    /// name. Tells "No valid include directory specified." and gives code 2 when no directory
    /// could be searched.
    int load(TEXT_FILE& file, const std::string& name, RunQuestions& questions) const;
    /// The same from the directory at index `first` on (`#include_next`), for an `angled`
    /// include past the quote directories; `*found` is the index of the directory the file came
    /// from, and every directory tried is added to `*searched`.
    int load(TEXT_FILE& file, const std::string& name, bool angled, std::size_t first, std::size_t* found,
             std::vector<std::string>* searched, RunQuestions& questions) const;

    /// Whether `name` is a file in one of the directories from index `first` on that an `angled`
    /// or quoted include searches (`__has_include`, `__has_include_next`).
    bool finds(const std::string& name, bool angled, std::size_t first = 0) const;

private:
    EngineVector<EngineString> directories_;
    /// The first directories of the list that only quoted includes search in full mode.
    std::size_t quoteCount_ = 0;
    /// Whether each directory can be searched, asked once per run: a run of today's headers
    /// searches thousands of times, and the directories do not change while it runs.
    mutable EngineVector<signed char> searchable_;
    /// Full mode: an empty list is a compiler's `-nostdinc`, not a fault of the settings.
    bool full_ = false;
};

} // namespace znl
