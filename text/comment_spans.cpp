// Building the list of block comments that run over several lines of a store.
#include "text/comment_spans.h"

#include "platform/core/wait_cursor.h"
#include "text/comments_and_literals.h"
#include "text/line_runs.h"

#include <utility>

namespace znl {

namespace {

/// Scans line `line` from `text` on, starting inside a block comment that opened on line `open`
/// (0: outside comments). Records the span of that comment when it closes here, and returns the
/// line of a comment left open at the end of the line, or 0.
std::uint32_t scanLine(const char* text, std::uint32_t line, std::uint32_t open, CommentSpans& list, bool& ok) {
    CommentBounds comment{};
    while (findComment(text, open != 0, &comment)) {
        if (!comment.end)
            return open ? open : line;
        if (open) {
            ok = ok && list.spans.append({static_cast<std::uint32_t>(open + 1), static_cast<std::uint32_t>(line - open)});
            open = 0;
        }
        if (!*comment.end)
            break; // a line comment, or a block comment closing at the end of the line
        text = comment.end;
    }
    return 0;
}

} // namespace

bool CommentSpans::beginsInComment(std::uint32_t line) const {
    return runHolding(spans.items(), line, &CommentSpan::firstLine, &CommentSpan::lineCount) != nullptr;
}

const CommentSpans* commentSpansOf(LINE_STORE& store) {
    if (store.commentSpans)
        return static_cast<const CommentSpans*>(store.commentSpans.get());
    WaitCursor wait;
    Owned<CommentSpans> list = makeOwned<CommentSpans>();
    if (!list)
        return nullptr;
    bool ok = true;
    std::uint32_t open = 0;
    const std::uint32_t count = store.count();
    for (std::uint32_t line = 1; line <= count && ok; ++line) {
        const char* text = store.fetch(static_cast<std::uint32_t>(line));
        // The lines of a block that lost its storage are gone; read them as empty. Any other
        // missing line means memory ran out.
        if (!text && !store.anyBlockUnusable())
            ok = false;
        open = scanLine(text ? text : "", line, open, *list, ok);
    }
    // A comment that never closes hides the rest of the text from the compiler: show it so.
    if (ok && open && open < count)
        ok = list->spans.append({static_cast<std::uint32_t>(open + 1), static_cast<std::uint32_t>(count - open)});
    if (!ok)
        return nullptr;
    const CommentSpans* spans = list.get();
    store.commentSpans = std::move(list);
    return spans;
}

} // namespace znl
