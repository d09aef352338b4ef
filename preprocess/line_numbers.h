// The two ways a processed document counts its lines, as types of their own so that one is never
// taken for the other: real lines (every line of the file) and visible indexes (its included
// lines only). A line as the text file's operations take it is either, by the view.
#pragma once

#include <compare>
#include <cstdint>

namespace znl {

/// A line of the file as stored, from 1; 0 for none.
struct RealLine {
    std::uint32_t number = 0;
    auto operator<=>(const RealLine&) const = default;
};

/// A line counted among the included lines only, from 1; 0 for none.
struct VisibleLine {
    std::uint32_t number = 0;
    auto operator<=>(const VisibleLine&) const = default;
};

} // namespace znl
