// The walk of one search over the lines of a document, with the columns the view shows.
#include "viewer/search/text_search.h"

#include "platform/core/message_boxes.h"
#include "regex/library.h"
#include "text/line_store.h"
#include "text/text_file.h"

#include <cstring>

namespace znl {

// Compiles a pattern and looks for it line by line from a given start, wrapping at the ends of the
// range until the start comes round again. walkLines copies each line into text_, searchKept asks
// the matcher for matches until the filter keeps one, and the pointers it returns lie in text_, so
// they become indexes and columns before the next line is loaded. For the same reason a
// replacement must be built before the next walk. An invalid pattern gives an error box and null.
std::unique_ptr<TextSearch> TextSearch::compile(const SearchPattern& pattern, WindowHandle owner) {
    auto expression = std::make_unique<REGULAR_EXPRESSION>(pattern.text.c_str(), pattern.regularExpression ? 1 : 0);
    if (!expression->atoms) {
        std::string shown = pattern.text;
        if (expression->errorPosition) {
            // The error position points into the pattern's own characters, so the difference is an
            // index. An error at index 2 of "ab[c" shows "ab[".
            const std::size_t at = static_cast<std::size_t>(expression->errorPosition - pattern.text.c_str());
            if (at < shown.size())
                shown.resize(at + 1);
        }
        showError(std::string(expression->errorMessage ? expression->errorMessage : "Unknown error.") + "\n[" +
                      shown + "]",
                  owner);
        return nullptr;
    }
    expression->caseSensitive = pattern.caseSensitive ? 1 : 0;
    expression->shortestMatch = pattern.shortestMatch ? 1 : 0;
    return std::unique_ptr<TextSearch>(new TextSearch(std::move(expression), owner));
}

bool TextSearch::searchLine(std::uint32_t line, std::uint32_t start, bool forward, const char*& from,
                            const char*& to) {
    // The wide searches take the line whatever its length, NUL bytes included.
    std::size_t matchStart = 0, matchEnd = 0;
    const int found = forward ? RESearchLineWide(expression_.get(), text_.data(), text_.size(), start, &matchStart,
                                                 &matchEnd)
                              : RESearchLineBackwardWide(expression_.get(), text_.data(), text_.size(), start,
                                                         &matchStart, &matchEnd);
    // A negative result means undecided. Only the first such line is noted, and the walk goes on
    // as if it held no match.
    if (found < 0 && undecidedLine_ == 0) {
        undecidedLine_ = line;
        undecidedReason_ = expression_->errorMessage ? expression_->errorMessage : "";
    }
    if (found <= 0)
        return false;
    from = text_.data() + matchStart;
    to = text_.data() + matchEnd;
    return true;
}

bool TextSearch::searchKept(TEXT_FILE& file, std::uint32_t line, std::uint32_t start, bool forward,
                            SearchFilter* filter, const char*& from, const char*& to) {
    for (;;) {
        if (!searchLine(line, start, forward, from, to))
            return false;
        const auto at = static_cast<std::uint32_t>(from - text_.c_str());
        // Only the first column of a match is tested: one that begins in code and runs into a
        // comment is kept.
        if (!filter || !filter->skipsColumn(line, file.columnOfCharacter(line, at, nullptr)))
            return true;
        // Left out: look on from the next start in the walk's direction.
        if (forward ? at >= text_.size() : at == 0)
            return false;
        start = forward ? static_cast<std::uint32_t>(at + 1) : static_cast<std::uint32_t>(at - 1);
    }
}

bool TextSearch::escapePressed() {
    // Reading the clock costs too, where it is no fast system call: it is read every few lines.
    constexpr unsigned kLinesPerClockRead = 64;
    // The first call goes straight to the key. The counter and the time belong to the object, so
    // the many short walks of a replace to the end share them and do not look at the key once per
    // walk.
    if (escapeLooked_ && ++linesSinceClock_ < kLinesPerClockRead)
        return false;
    linesSinceClock_ = 0;
    const auto now = std::chrono::steady_clock::now();
    if (escapeLooked_ && now - *escapeLooked_ < kEscapeInterval)
        return false;
    escapeLooked_ = now;
    return ui().keyPressed(kKeyEscape);
}

SearchOutcome TextSearch::find(TEXT_FILE& file, const SearchWalk& walk, SearchMatch& match, bool& wrapped) {
    const SearchOutcome outcome = walkLines(file, walk, match, wrapped);
    // Reported after the walk, so the box does not interrupt it, and only once even if the same
    // object runs many walks.
    if (undecidedLine_ != 0 && !undecidedReported_) {
        undecidedReported_ = true;
        showError(format("%s\nLine %u was not searched.", undecidedReason_.c_str(), undecidedLine_), owner_);
    }
    return outcome;
}

SearchOutcome TextSearch::walkLines(TEXT_FILE& file, const SearchWalk& walk, SearchMatch& match, bool& wrapped) {
    wrapped = false;
    if (walk.last < walk.first)
        return SearchOutcome::NotFound;
    int line = walk.line;
    int column = walk.column;
    const bool forward = walk.forward;
    bool firstStep = true;
    bool again = false;
    int startLine = 0;
    for (;; firstStep = false) {
        if (escapePressed())
            return SearchOutcome::Cancelled;
        if (line < static_cast<int>(walk.first) || line > static_cast<int>(walk.last)) {
            line = static_cast<int>(forward ? walk.first : walk.last);
            column = forward ? 1 : 0;
            wrapped = true;
        }
        // The first step continues behind a match of the session itself, even at column 1 (after
        // an empty replacement there); only coming round again ends the session.
        if (!firstStep && walk.sessionLine != 0 && forward && line == static_cast<int>(walk.sessionLine) && column == 1)
            return SearchOutcome::SessionEnded;
        const bool atBeginning = forward ? column == 1 : column == 0;
        if (firstStep)
            startLine = line;
        else if (line == startLine && atBeginning) {
            if (again)
                return SearchOutcome::NotFound;
            again = true;
        } else if (again)
            return SearchOutcome::NotFound;

        const auto lineNumber = static_cast<std::uint32_t>(line);
        const char* text = file.lineText(lineNumber);
        text_ = text ? text : "";
        const auto length = static_cast<std::uint32_t>(text_.size());
        bool searchable = true;
        std::uint32_t start = forward ? 0 : length;
        // A display column can fall inside a tab. If a tab at index 2 covers columns 3 to 8,
        // column 5 starts a forward search at index 3, behind the tab, and a backward one at index
        // 1, before it. Backward, the tab itself counts only from its last column.
        if (column != (forward ? 1 : 0)) {
            std::uint32_t flag = LINE_STORE::kPlain;
            const std::uint32_t index = file.characterAtColumn(lineNumber, column, &flag);
            if (forward) {
                // A start past the line's end position has nothing left to find on this line.
                searchable = column <= static_cast<int>(file.columnOfCharacter(lineNumber, length, nullptr));
                start = (flag == LINE_STORE::kTabInside || flag == LINE_STORE::kTabLast) ? index + 1 : index;
            } else if (flag == LINE_STORE::kTabFirst || flag == LINE_STORE::kTabInside) {
                // Before a tab at index 0 there is nothing left on the line, and the index must
                // not drop below zero.
                searchable = index > 0;
                start = static_cast<std::uint32_t>(index - (index > 0));
            } else
                start = index;
        }
        const char* from = nullptr;
        const char* to = nullptr;
        if (walk.filter && walk.filter->skipsLine(lineNumber))
            searchable = false;
        if (searchable && start <= length && searchKept(file, lineNumber, start, forward, walk.filter, from, to)) {
            match.line = lineNumber;
            match.startIndex = static_cast<std::uint32_t>(from - text_.c_str());
            match.endIndex = static_cast<std::uint32_t>(to - text_.c_str());
            match.startColumn = file.columnOfCharacter(lineNumber, match.startIndex, nullptr);
            // Taken from the character behind the match, so a match that ends with a tab reaches
            // the tab's last column: if the next character is at column 9, the end is 8.
            match.endColumn = file.columnOfCharacter(lineNumber, match.endIndex, nullptr) - 1;
            return SearchOutcome::Found;
        }
        line += forward ? 1 : -1;
        column = forward ? 1 : 0;
    }
}

std::string TextSearch::replacement(const std::string& replaceTemplate) {
    // The library allocates the string and must free it itself, so the text is copied before it is
    // given back.
    char* made = expression_->createReplaceString(replaceTemplate.c_str());
    if (!made)
        return {};
    std::string text = made;
    expression_->deleteReplaceString(made);
    return text;
}

} // namespace znl
