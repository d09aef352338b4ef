// The earlier texts of one field of the search bar, most recent first, and where the user browses.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace znl {

class SearchHistory {
public:
    static constexpr int kCapacity = 20;

    /// Moves `text` to the front (dropping an equal entry, or the oldest one when full) and stops
    /// browsing. An empty text is not kept.
    void add(const std::string& text);
    /// The next older entry while browsing; none (the caller beeps) past the oldest.
    std::optional<std::string> older();
    /// The next newer entry; none at the newest one or when not browsing.
    std::optional<std::string> newer();
    void stopBrowsing() { index_ = -1; }

    const std::vector<std::string>& entries() const { return entries_; }
    int browseIndex() const { return index_; }

private:
    std::vector<std::string> entries_;
    int index_ = -1;
};

} // namespace znl
