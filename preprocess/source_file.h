// A text document with the results of preprocessing: its visible map, and line numbers counted
// as visible indexes while it shows its included lines only.
#pragma once

#include "platform/core/memory.h"
#include "preprocess/group_log.h"
#include "preprocess/line_numbers.h"
#include "text/text_file.h"

#include <cstdint>

namespace znl {

class VISIBLE_MAP;

/// While `showComplete` is clear and a visible map exists, every line number an operation takes
/// is a visible index, mapped to its real line first, and the line count is the number of
/// included lines. Inserting, deleting and joining keep the map in step; `changed` drops it.
class SOURCE_FILE : public TEXT_FILE {
public:
    SOURCE_FILE(std::uint32_t tabSize, bool showComplete);
    ~SOURCE_FILE() override;

    /// A source file with the tab size and "ShowComplete" of the settings; null when memory is
    /// exhausted.
    static Owned<SOURCE_FILE> createFromSettings();

    const char* wordAtColumn(std::uint32_t line, std::ptrdiff_t column, std::size_t* startColumn) override;
    std::size_t columnOfCharacter(std::uint32_t line, std::size_t index, bool* atEnd) override;
    std::size_t characterAtColumn(std::uint32_t line, std::ptrdiff_t column, std::uint32_t* tabFlag) override;
    std::uint32_t lineCount() override;
    std::size_t lineWidth(std::uint32_t line) override;
    const char* lineText(std::uint32_t line) override;
    const LayoutRow* displayLayout(std::uint32_t line, bool mergeRuns, bool markComments) override;
    bool replaceLine(std::uint32_t line, const char* text) override;
    bool insertLine(bool before, std::uint32_t line, const char* text) override;
    bool deleteLine(std::uint32_t line) override;
    /// Fails when the two visible lines are not neighbours in the file.
    bool joinLines(std::uint32_t line) override;
    void changed() override;

    /// Whether line numbers are visible indexes now.
    bool showsIncludedOnly() const { return !showComplete && visibleMap_ != nullptr; }
    /// The real line of `line` as the operations take it (none for a visible index beyond the last).
    RealLine realLineOf(std::uint32_t line) const;
    /// Real line `real` as the operations take it: its visible index while they count included
    /// lines only (a hidden line gives the next included line's), else its number.
    std::uint32_t lineOfReal(RealLine real) const;

    /// The included lines; every line while there is no map.
    std::uint32_t visibleCount() const { return visibleMap_ ? visibleCount_ : storedLineCount(); }
    const VISIBLE_MAP* visibleMap() const { return visibleMap_.get(); }
    /// Takes `map` (which may be null) in place of the current one.
    void replaceVisibleMap(Owned<VISIBLE_MAP> map);

    bool included = false;         ///< processed as an included file
    std::uint32_t includeLine = 0; ///< attributed line of the `#include` that led here; 0 for the preinclude file
    bool showComplete = true;      ///< the document shows its excluded lines too
    bool busy = false;             ///< being processed
    /// The group directives of the last successful run of this file as a document's own file.
    Owned<GroupLog> groupLog;

private:
    /// Follows an insert (+1) or delete (-1) at real line `real`.
    void adjustMap(RealLine real, int delta);

    std::uint32_t visibleCount_ = 0;
    Owned<VISIBLE_MAP> visibleMap_;
};

} // namespace znl
