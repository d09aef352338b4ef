// The block comments of a line store that run over several lines, for telling whether a line
// begins inside a comment.
#pragma once

#include "platform/core/item_array.h"
#include "text/line_store.h"

#include <cstdint>

namespace znl {

/// The lines of one block comment that closes on a later line than it opens: the lines after the
/// opening line up to and including the closing line.
struct CommentSpan {
    std::uint32_t firstLine;
    std::uint32_t lineCount;
};

/// The spans of a store in rising order of lines; kept in `LINE_STORE::commentSpans`, which every
/// edit of the store drops.
class CommentSpans : public StoreCache {
public:
    /// Whether line `line` begins inside a block comment that opened on an earlier line.
    bool beginsInComment(std::uint32_t line) const;

    TypedItemArray<CommentSpan> spans{20, 20};
};

/// The spans of `store`, built (under the wait cursor) when the store has none. A comment that is
/// still open at the end of the text spans the lines up to the last one. Null when memory is
/// exhausted; the store then keeps no list.
const CommentSpans* commentSpansOf(LINE_STORE& store);

} // namespace znl
