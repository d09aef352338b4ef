// Rebuilding a text file's lines for another tab size.
#include "text/text_file.h"

#include "platform/core/wait_cursor.h"
#include "text/result_codes.h"

#include <string>

namespace znl {

namespace {
/// Lays `text` out again: runs of blanks reaching column k from column i become tabs at the
/// multiples of `newTab` (a space where a tab would cover one column) and spaces up to k.
void convertLine(const char* text, unsigned oldTab, unsigned newTab, std::string& out) {
    out.clear();
    unsigned column = 0;
    const char* p = text;
    while (*p) {
        if (*p != ' ' && *p != '\t') {
            out += *p++;
            ++column;
            continue;
        }
        unsigned reach = column;
        for (; *p == ' ' || *p == '\t'; ++p)
            reach = *p == '\t' ? reach + oldTab - reach % oldTab : reach + 1;
        unsigned at = column;
        if (newTab != 0 && reach - column >= 2) {
            for (unsigned stop = (column / newTab + 1) * newTab; stop <= reach; stop += newTab) {
                out += stop - at == 1 ? ' ' : '\t';
                at = stop;
            }
        }
        out.append(reach - at, ' ');
        column = reach;
    }
}
} // namespace

int TEXT_FILE::convertTabs(std::uint32_t newTabSize) {
    if (!lines_)
        return kDone;
    WaitCursor wait;
    Owned<LINE_STORE> converted = LINE_STORE::create(lines_->totalSize());
    if (!converted)
        return kOutOfMemory;
    std::string buffer;
    for (std::uint32_t n = 1; n <= lineCount_; ++n) {
        const char* text = lines_->fetch(static_cast<std::uint32_t>(n));
        if (!text)
            return kOutOfMemory;
        convertLine(text, tabSize_, newTabSize, buffer);
        if (!converted->append(buffer.c_str(), lines_->lineEnd(n)))
            return kOutOfMemory;
    }
    adopt(std::move(converted));
    nulBytes_.clear(); // their blanks may be tabs now
    modified_ = true;
    return kDone;
}

} // namespace znl
