// The line operations of a source file over visible indexes, and the map kept in step with edits.
#include "preprocess/source_file.h"

#include "preprocess/visible_map.h"
#include "settings/profile.h"

namespace znl {

// Carries out line operations in two steps: realLineOf turns the caller's line number into a real
// line, and TEXT_FILE then works on that line. A real line of 0 means there is no such line, and
// reading text or editing stops there. Edits change the stored text first and call adjustMap only
// once that has succeeded, so a failed edit leaves the map as it was. visibleCount_ caches the
// map's included count and has to be refreshed wherever the map changes.
SOURCE_FILE::SOURCE_FILE(std::uint32_t tabSize, bool showComplete)
    : TEXT_FILE(tabSize), showComplete(showComplete) {}

SOURCE_FILE::~SOURCE_FILE() = default;

Owned<SOURCE_FILE> SOURCE_FILE::createFromSettings() {
    // The profile keeps the tab size within 1 to 20.
    return makeOwned<SOURCE_FILE>(static_cast<std::uint32_t>(profile().tabSize()), profile().showComplete());
}

RealLine SOURCE_FILE::realLineOf(std::uint32_t line) const {
    return showsIncludedOnly() ? visibleMap_->realLine({line}) : RealLine{line};
}

std::uint32_t SOURCE_FILE::lineOfReal(RealLine real) const {
    return showsIncludedOnly() ? visibleMap_->visibleIndex(real).number : real.number;
}

const char* SOURCE_FILE::wordAtColumn(std::uint32_t line, std::ptrdiff_t column, std::size_t* startColumn) {
    return TEXT_FILE::wordAtColumn(realLineOf(line).number, column, startColumn);
}

std::size_t SOURCE_FILE::columnOfCharacter(std::uint32_t line, std::size_t index, bool* atEnd) {
    return TEXT_FILE::columnOfCharacter(realLineOf(line).number, index, atEnd);
}

std::size_t SOURCE_FILE::characterAtColumn(std::uint32_t line, std::ptrdiff_t column, std::uint32_t* tabFlag) {
    return TEXT_FILE::characterAtColumn(realLineOf(line).number, column, tabFlag);
}

std::uint32_t SOURCE_FILE::lineCount() { return showsIncludedOnly() ? visibleCount_ : TEXT_FILE::lineCount(); }

std::size_t SOURCE_FILE::lineWidth(std::uint32_t line) { return TEXT_FILE::lineWidth(realLineOf(line).number); }

const char* SOURCE_FILE::lineText(std::uint32_t line) {
    const RealLine real = realLineOf(line);
    return real.number ? TEXT_FILE::lineText(real.number) : nullptr;
}

const LayoutRow* SOURCE_FILE::displayLayout(std::uint32_t line, bool mergeRuns, bool markComments) {
    const RealLine real = realLineOf(line);
    return real.number ? TEXT_FILE::displayLayout(real.number, mergeRuns, markComments) : nullptr;
}

bool SOURCE_FILE::replaceLine(std::uint32_t line, const char* text) {
    const RealLine real = realLineOf(line);
    if (!real.number)
        return false;
    return TEXT_FILE::replaceLine(real.number, text);
}

bool SOURCE_FILE::insertLine(bool before, std::uint32_t line, const char* text) {
    const RealLine real = realLineOf(line);
    if (!real.number)
        return false;
    if (!TEXT_FILE::insertLine(before, real.number, text))
        return false;
    adjustMap({static_cast<std::uint32_t>(before ? real.number : real.number + 1u)}, +1);
    return true;
}

bool SOURCE_FILE::deleteLine(std::uint32_t line) {
    const RealLine real = realLineOf(line);
    if (!real.number)
        return false;
    if (!TEXT_FILE::deleteLine(real.number))
        return false;
    adjustMap(real, -1);
    return true;
}

bool SOURCE_FILE::joinLines(std::uint32_t line) {
    const RealLine real = realLineOf(line);
    if (!real.number)
        return false;
    if (showsIncludedOnly() && realLineOf(static_cast<std::uint32_t>(line + 1u)).number != real.number + 1u)
        return false;
    if (!TEXT_FILE::joinLines(real.number))
        return false;
    // The line that disappears is the second one; the joined text stays at `real`.
    adjustMap({static_cast<std::uint32_t>(real.number + 1u)}, -1);
    return true;
}

void SOURCE_FILE::changed() {
    TEXT_FILE::changed();
    replaceVisibleMap(nullptr);
    groupLog.reset();
}

void SOURCE_FILE::replaceVisibleMap(Owned<VISIBLE_MAP> map) {
    visibleMap_ = std::move(map);
    // Counts from the map just moved in, so this must follow the assignment.
    visibleCount_ = visibleMap_ ? visibleMap_->includedCount() : storedLineCount();
}

void SOURCE_FILE::adjustMap(RealLine real, int delta) {
    // Its lines would no longer match the text.
    groupLog.reset();
    // Without a map there is no count to refresh: visibleCount() then asks for the stored line
    // count.
    if (!visibleMap_)
        return;
    visibleMap_->adjust(real, delta);
    visibleCount_ = visibleMap_->includedCount();
}

} // namespace znl
