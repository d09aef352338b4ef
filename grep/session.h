// A grep session: what to search, how, where its dialog stands, and the state of its search.
#pragma once

#include "grep/library.h"
#include "grep/regex_functions.h"
#include "grep/result_list.h"
#include "grep/walk_state.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace znl::grep {

enum SearchType : std::uint16_t {
    kSearchAll = 0,  ///< every matching line
    kSearchOnce = 1, ///< the first matching line of each file
    kSearchNone = 2, ///< file names only
};

/// A slice of a few milliseconds keeps a window that gives the slices between its events alive,
/// and is long beside what handing it over costs.
inline constexpr std::chrono::microseconds kSliceBudget{4000};
/// The most worker threads a session takes by itself; more rarely help, as the files come from
/// one disk and the results go to one list.
inline constexpr unsigned kDefaultWorkerLimit = 8;
/// The most a setting may ask for.
inline constexpr unsigned kMaxWorkerThreads = 64;

/// The dialog's last normal-window rectangle; empty until the dialog was shown or read from settings.
struct Placement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

/// The handle that clients hold. A new session is all zero: no texts, search type All, no options.
struct Session {
    explicit Session(const RegexFunctions& regexFunctions) : regex(regexFunctions) {}
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Sets the directory to `path` taken relative to the old one; a path that cannot be entered,
    /// or none, takes the old directory (the current directory when there was none). The result.
    const char* setDirectory(const char* path);
    /// Stores a copy, or none for a null or empty text; the copy.
    const char* setFilters(const char* text);
    const char* setPattern(const char* text);

    /// Sends a notification to the client; 0 without a callback.
    std::uint16_t notify(std::uint16_t code, std::uint32_t value = 0, std::intptr_t data = 0);
    /// The window that shows the session; it hears of every result line and state change.
    void setObserver(SessionObserver* observer);
    SessionObserver* observer() const { return observer_; }

    const RegexFunctions& regex;
    Placement placement;
    void* parentWindow = nullptr;
    void* dialogWindow = nullptr; ///< the grep dialog while it exists
    bool modal = false;
    bool minimizeBox = false;
    REGNotifyCallBack callBack = nullptr;
    std::intptr_t userData = 0;

    std::optional<std::string> directory; ///< a full path
    std::optional<std::string> filters;   ///< masks separated by white space
    std::optional<std::string> pattern;
    std::uint16_t searchType = kSearchAll;
    bool recurse = false;
    bool regularExpression = false;
    bool caseSensitive = false;
    /// Threads that read and search files ahead of the slices; 1: the slices do it all themselves,
    /// 0: as many as the machine has cores, at most `kDefaultWorkerLimit`.
    unsigned workerThreads = 0;
    /// How long one time slice works before it returns.
    std::chrono::microseconds sliceBudget = kSliceBudget;

    ResultList results;
    WalkState walk;

private:
    SessionObserver* observer_ = nullptr;
};

/// The text of an optional field, "" when absent.
inline const char* textOf(const std::optional<std::string>& text) { return text ? text->c_str() : ""; }

} // namespace znl::grep
