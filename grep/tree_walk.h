// The order of a search: the masks one by one, each over its directory and, with recursion, the
// subdirectories depth first; in each directory its files first, in name order.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace znl::grep {

/// One step of the walk's order: a result line of its own (the mask lines, a directory that could
/// not be read), or a file to search.
struct WalkItem {
    enum class Kind { Text, File };
    Kind kind = Kind::Text;
    std::string text; ///< the line, or the file's full path
};

/// Reads each directory once, when the walk comes to it, so that it never runs far ahead of what
/// the search has taken.
class TreeWalk {
public:
    /// `filters`: the masks separated by white space, each counting from `directory`.
    TreeWalk(std::string directory, std::string filters, bool recurse);

    /// The next item; false once every mask is done.
    bool next(WalkItem& item);

private:
    bool advance();
    bool takeNextMask();
    void readInto(const std::string& directory);

    struct Level {
        std::string path;
        std::vector<std::string> subdirectories;
        std::size_t next = 0;
    };

    std::string directory_;
    std::string filters_;
    bool recurse_;
    std::size_t filterCursor_ = 0; ///< where the next mask starts in the filter text
    bool maskActive_ = false;
    std::string maskName_;     ///< the name part of the current mask, such as "*.c"
    std::vector<Level> stack_; ///< one level per directory being walked below the mask's own
    std::deque<WalkItem> pending_;
};

} // namespace znl::grep
