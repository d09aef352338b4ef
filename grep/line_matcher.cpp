// Compiling a search's pattern and testing lines with the regular expression library.
#include "grep/line_matcher.h"

#include "grep/required_literal.h"
#include "platform/core/message_boxes.h"

namespace znl::grep {

// The literals are taken before compiling, so they exist even when the pattern fails. `regex` is
// kept by reference and must outlive the matcher.
LineMatcher::LineMatcher(const RegexFunctions& regex, const Pattern& pattern)
    : regex_(regex) {
    for (std::string& literal : requiredLiterals(pattern.text, pattern.regularExpression, pattern.caseSensitive))
        required_.emplace_back(std::move(literal), !pattern.caseSensitive);
    expression_ = regex.create(pattern.text.c_str(), pattern.regularExpression);
    if (!expression_) {
        error_ = kOutOfMemoryText;
        return;
    }
    // A failed compile still leaves an expression, which the destructor frees; only a null one
    // means no memory.
    if (const char* message = regex.getErrorMessage(expression_)) {
        error_ = message;
        return;
    }
    regex.setCaseSensitive(expression_, pattern.caseSensitive);
}

LineMatcher::~LineMatcher() {
    if (expression_)
        regex_.destroy(expression_);
}

// Call only after `error()` returned null. Any positive answer becomes 1 and any negative one -1,
// so callers can compare exactly.
int LineMatcher::matches(const char* line, std::size_t length) {
    const int answer = regex_.matchLineWide(expression_, line, length);
    return answer > 0 ? 1 : answer < 0 ? -1 : 0;
}

int LineMatcher::findLine(const char* text, std::size_t length, std::size_t start, std::size_t& lineStart,
                          std::size_t& lineEnd) {
    const int answer = regex_.findLineWide(expression_, text, length, start, regex::kCrLfLines, &lineStart, &lineEnd);
    return answer > 0 ? 1 : answer < 0 ? -1 : 0;
}

// Asks the expression again instead of using `error_`, which holds only what the constructor
// found.
const char* LineMatcher::problem() const {
    const char* message = regex_.getErrorMessage(expression_);
    return message ? message : "";
}

} // namespace znl::grep
