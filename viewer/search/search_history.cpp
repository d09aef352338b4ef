// Adding keeps each text once, so browsing never shows the same text twice in a row.
#include "viewer/search/search_history.h"

#include <algorithm>

namespace znl {

void SearchHistory::add(const std::string& text) {
    index_ = -1;
    // A replace session remembers its texts at every step: the common case is already in front.
    if (text.empty() || (!entries_.empty() && entries_.front() == text))
        return;
    std::erase(entries_, text);
    if (entries_.size() >= static_cast<std::size_t>(kCapacity))
        entries_.resize(kCapacity - 1);
    entries_.insert(entries_.begin(), text);
}

std::optional<std::string> SearchHistory::older() {
    if (index_ + 1 >= static_cast<int>(entries_.size()))
        return std::nullopt;
    return entries_[static_cast<std::size_t>(++index_)];
}

std::optional<std::string> SearchHistory::newer() {
    if (index_ <= 0)
        return std::nullopt;
    return entries_[static_cast<std::size_t>(--index_)];
}

} // namespace znl
