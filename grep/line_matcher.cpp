// Compiling a search's pattern and testing lines with the regular expression library.
#include "grep/line_matcher.h"

#include "grep/required_literal.h"
#include "platform/core/message_boxes.h"

namespace znl::grep {

LineMatcher::LineMatcher(const RegexFunctions& regex, const Pattern& pattern)
    : regex_(regex), required_(requiredLiteral(pattern.text, pattern.regularExpression, pattern.caseSensitive),
                               !pattern.caseSensitive) {
    expression_ = regex.create(pattern.text.c_str(), pattern.regularExpression);
    if (!expression_) {
        error_ = kOutOfMemoryText;
        return;
    }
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

bool LineMatcher::matches(char* line, std::size_t length) {
    line[length] = '\0';
    return regex_.matchLine(expression_, line) > 0;
}

} // namespace znl::grep
