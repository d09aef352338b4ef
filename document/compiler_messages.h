// Reading what a compiler prints, line by line: trimming, and the directories its messages name.
#pragma once

#include <string_view>

namespace znl {

/// `text` without blanks (space, tab, CR, LF, vertical tab, form feed) at either end.
std::string_view trimmed(std::string_view text);

/// Calls `each` with every line of `text`, without its line end.
template <class Each> void forEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        each(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
}

/// Calls `each(directory, listed)` for every directory that a compiler's messages name: `listed`
/// for those of its `#include` search list (the indented lines between "search starts here:" and
/// "End of search list.", without clang's " (framework directory)" mark), not `listed` for those
/// GCC ignored (`ignoring nonexistent directory "/x"`). A blank line names no directory.
template <class Each> void forEachNamedDirectory(std::string_view messages, Each each) {
    static constexpr std::string_view kMissing = "ignoring nonexistent directory \"";
    static constexpr std::string_view kFramework = " (framework directory)";
    bool inList = false;
    forEachLine(messages, [&](std::string_view line) {
        if (line.starts_with(kMissing) && line.size() > kMissing.size() && line.ends_with('"')) {
            each(line.substr(kMissing.size(), line.size() - kMissing.size() - 1), false);
        } else if (line.ends_with("search starts here:")) {
            inList = true;
        } else if (line.starts_with("End of search list.")) {
            inList = false;
        } else if (inList && line.starts_with(' ')) {
            std::string_view directory = trimmed(line);
            if (directory.ends_with(kFramework))
                directory.remove_suffix(kFramework.size());
            if (!directory.empty())
                each(directory, true);
        }
    });
}

} // namespace znl
