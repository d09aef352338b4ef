// The lines that a search produces, each with its item value, and the file and line a pick names.
#pragma once

#include "grep/session_observer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <deque>

namespace znl::grep {

/// Item values: a file line, a line that names no file (headers, masks, end lines). A match line's
/// item value is the index of its file line.
inline constexpr std::ptrdiff_t kFileLineItem = -1;
inline constexpr std::ptrdiff_t kOtherLineItem = -2;
inline constexpr std::ptrdiff_t kNoSelection = -1;

struct ResultLine {
    std::string text;
    std::ptrdiff_t item = kOtherLineItem;
    std::uint32_t lineNumber = 0; ///< of a match line
    /// Of a file line: the file's path exactly, so that a path with spaces is never read back out
    /// of the shown text.
    std::string path;
};

/// What a double-click on a line names: a file, and its line (0 for the file line itself).
struct PickedResult {
    std::string path;
    std::uint32_t line = 0;
};

/// The result list. A new line becomes the selected one when the list was empty or its last line
/// was selected, so the selection follows the results until the user moves it.
class ResultList {
public:
    void setObserver(SessionObserver* observer) { observer_ = observer; }

    void clear();
    /// A line that names no file.
    void add(std::string text);
    /// Returns the new line's index, the item value of its match lines.
    std::ptrdiff_t addFileLine(std::string text, std::string path);
    void addMatchLine(std::string text, std::ptrdiff_t fileLine, std::uint32_t lineNumber);

    std::size_t size() const { return lines_.size(); }
    const ResultLine& operator[](std::size_t index) const { return lines_[index]; }

    std::ptrdiff_t selected() const { return selected_; }
    /// Selects line `index`, or nothing for an index outside the list.
    void select(std::ptrdiff_t index);
    /// The file and line of the selected line; none for no selection or a line without a file.
    std::optional<PickedResult> picked() const;

private:
    std::ptrdiff_t append(ResultLine line);

    std::deque<ResultLine> lines_; ///< never moves its lines as it grows, so no slice pays for a copy
    std::ptrdiff_t selected_ = kNoSelection;
    SessionObserver* observer_ = nullptr;
};

} // namespace znl::grep
