// Replacement texts: `&`, `\1`..`\9`, the case switches `\U \L \u \l \E`, and the output storage.
#include "regex/replace.h"

#include "platform/core/ansi.h"
#include "platform/core/memory.h"

#include <cstring>

namespace znl::regex {

namespace {

enum class CaseMode { Unchanged, UpperAll, LowerAll, UpperNext, LowerNext };

/// The growing output. One byte is always kept for the terminating NUL; storage that is too small
/// is replaced by storage for what is used, what comes, and 32 bytes more.
class Output {
public:
    ~Output() { release(text_); }

    /// Room for `n` more characters; false (and the storage freed) when memory runs out.
    bool reserve(std::size_t n) {
        if (failed_)
            return false;
        if (text_ && used_ + n + 1 <= capacity_)
            return true;
        const std::size_t capacity = used_ + n + 32;
        char* grown = static_cast<char*>(allocate(capacity));
        if (!grown) {
            release(text_);
            text_ = nullptr;
            failed_ = true;
            return false;
        }
        if (text_)
            std::memcpy(grown, text_, used_);
        release(text_);
        text_ = grown;
        capacity_ = capacity;
        return true;
    }
    void put(char c) { text_[used_++] = c; }
    bool failed() const { return failed_; }

    /// The NUL-terminated text, handed to the caller; null when nothing was inserted.
    char* take() {
        if (failed_ || used_ == 0)
            return nullptr;
        text_[used_] = '\0';
        char* result = text_;
        text_ = nullptr;
        return result;
    }

private:
    char* text_ = nullptr;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    bool failed_ = false;
};

void insertTemplateCharacter(Output& out, char c) {
    if (out.reserve(1))
        out.put(c);
}

/// Characters from the line pass through the case mode; template characters never do.
void insertSpan(Output& out, const WideSpan& span, CaseMode& mode) {
    if (span.length == 0 || !out.reserve(span.length))
        return;
    for (std::size_t i = 0; i < span.length; ++i) {
        char c = span.start[i];
        if (mode == CaseMode::UpperAll || mode == CaseMode::UpperNext)
            AnsiUpperBuff(&c, 1);
        else if (mode == CaseMode::LowerAll || mode == CaseMode::LowerNext)
            AnsiLowerBuff(&c, 1);
        if (mode == CaseMode::UpperNext || mode == CaseMode::LowerNext)
            mode = CaseMode::Unchanged;
        out.put(c);
    }
}

bool caseSwitch(char c, CaseMode& mode) {
    switch (c) {
    case 'U': mode = CaseMode::UpperAll; return true;
    case 'L': mode = CaseMode::LowerAll; return true;
    case 'u': mode = CaseMode::UpperNext; return true;
    case 'l': mode = CaseMode::LowerNext; return true;
    case 'E': mode = CaseMode::Unchanged; return true;
    default: return false;
    }
}

} // namespace

char* buildReplacement(const char* replaceTemplate, const WideSpan (&spans)[10], std::uint16_t subexprCount) {
    Output out;
    CaseMode mode = CaseMode::Unchanged;
    for (const char* at = replaceTemplate; *at && !out.failed(); ++at) {
        if (*at == '&') {
            insertSpan(out, spans[0], mode);
        } else if (*at != '\\' || at[1] == '\0') {
            // A backslash that ends the template has nothing to escape and stands for itself.
            insertTemplateCharacter(out, *at);
        } else {
            const char escaped = *++at;
            if (escaped >= '1' && escaped <= '9') {
                const int number = escaped - '0';
                if (number <= subexprCount)
                    insertSpan(out, spans[number], mode);
            } else if (!caseSwitch(escaped, mode)) {
                insertTemplateCharacter(out, escaped);
            }
        }
    }
    return out.take();
}

} // namespace znl::regex

namespace znl {

char* REGULAR_EXPRESSION::createReplaceString(const char* replaceTemplate) {
    if (!replaceTemplate)
        return nullptr;
    if (program)
        return regex::buildReplacement(replaceTemplate, program->spans, subexprCount);
    regex::WideSpan wide[10];
    for (int k = 0; k < 10; ++k)
        wide[k] = regex::WideSpan{spans[k].start, spans[k].length};
    return regex::buildReplacement(replaceTemplate, wide, subexprCount);
}

void REGULAR_EXPRESSION::deleteReplaceString(char* replacement) { release(replacement); }

} // namespace znl
