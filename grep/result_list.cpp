// The result list of a grep session: appending lines, the selection rule and picking a result.
#include "grep/result_list.h"

namespace znl::grep {

// The observer is told last, when the lines and the selection are already reset.
void ResultList::clear() {
    lines_.clear();
    selected_ = kNoSelection;
    if (observer_)
        observer_->resultsCleared();
}

std::ptrdiff_t ResultList::append(ResultLine line) {
    const bool follow = lines_.empty() || selected_ == static_cast<std::ptrdiff_t>(lines_.size()) - 1;
    lines_.push_back(std::move(line));
    const auto index = static_cast<std::ptrdiff_t>(lines_.size()) - 1;
    if (follow)
        selected_ = index;
    if (observer_)
        observer_->resultAdded(static_cast<std::size_t>(index));
    return index;
}

void ResultList::add(std::string text) { append(ResultLine{std::move(text), kOtherLineItem, 0, {}}); }

std::ptrdiff_t ResultList::addFileLine(std::string text, std::string path) {
    return append(ResultLine{std::move(text), kFileLineItem, 0, std::move(path)});
}

// `fileLine` must be an index that `addFileLine` returned since the last `clear`, because `picked`
// uses it unchecked.
void ResultList::addMatchLine(std::string text, std::ptrdiff_t fileLine, std::uint32_t lineNumber) {
    append(ResultLine{std::move(text), fileLine, lineNumber, {}});
}

void ResultList::select(std::ptrdiff_t index) {
    selected_ = index >= 0 && index < static_cast<std::ptrdiff_t>(lines_.size()) ? index : kNoSelection;
}

std::optional<PickedResult> ResultList::picked() const {
    if (selected_ == kNoSelection)
        return std::nullopt;
    // The index is in range: `select` checks it, and lines go only in `clear`, which drops the
    // selection.
    const ResultLine& line = lines_[static_cast<std::size_t>(selected_)];
    if (line.item == kOtherLineItem)
        return std::nullopt;
    if (line.item == kFileLineItem)
        return PickedResult{line.path, 0};
    return PickedResult{lines_[static_cast<std::size_t>(line.item)].path, line.lineNumber};
}

} // namespace znl::grep
