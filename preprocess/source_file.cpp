// The line operations of a source file over visible indexes, and the map kept in step with edits.
#include "preprocess/source_file.h"

#include "preprocess/visible_map.h"
#include "settings/profile.h"

namespace znl {

SOURCE_FILE::SOURCE_FILE(std::uint16_t tabSize, bool showComplete)
    : TEXT_FILE(tabSize), showComplete(showComplete) {}

SOURCE_FILE::~SOURCE_FILE() { VISIBLE_MAP::destroy(visibleMap_); }

std::unique_ptr<SOURCE_FILE> SOURCE_FILE::createFromSettings() {
    // The profile keeps the tab size within 1 to 20.
    return std::make_unique<SOURCE_FILE>(static_cast<std::uint16_t>(profile().tabSize()), profile().showComplete());
}

std::uint16_t SOURCE_FILE::realLineOf(std::uint16_t line) const {
    return showsIncludedOnly() ? visibleMap_->realLine(line) : line;
}

const char* SOURCE_FILE::wordAtColumn(std::uint16_t line, int column, std::uint16_t* startColumn) {
    return TEXT_FILE::wordAtColumn(realLineOf(line), column, startColumn);
}

std::uint16_t SOURCE_FILE::columnOfCharacter(std::uint16_t line, std::uint16_t index, bool* atEnd) {
    return TEXT_FILE::columnOfCharacter(realLineOf(line), index, atEnd);
}

std::uint16_t SOURCE_FILE::characterAtColumn(std::uint16_t line, int column, std::uint16_t* tabFlag) {
    return TEXT_FILE::characterAtColumn(realLineOf(line), column, tabFlag);
}

std::uint16_t SOURCE_FILE::lineCount() { return showsIncludedOnly() ? visibleCount_ : TEXT_FILE::lineCount(); }

std::uint16_t SOURCE_FILE::lineWidth(std::uint16_t line) { return TEXT_FILE::lineWidth(realLineOf(line)); }

const char* SOURCE_FILE::lineText(std::uint16_t line) {
    const std::uint16_t real = realLineOf(line);
    return real ? TEXT_FILE::lineText(real) : nullptr;
}

const LayoutRow* SOURCE_FILE::displayLayout(std::uint16_t line, bool mergeRuns, bool markComments) {
    const std::uint16_t real = realLineOf(line);
    return real ? TEXT_FILE::displayLayout(real, mergeRuns, markComments) : nullptr;
}

bool SOURCE_FILE::replaceLine(std::uint16_t line, const char* text) {
    const std::uint16_t real = realLineOf(line);
    if (!real)
        return false;
    return TEXT_FILE::replaceLine(real, text);
}

bool SOURCE_FILE::insertLine(bool before, std::uint16_t line, const char* text) {
    const std::uint16_t real = realLineOf(line);
    if (!real)
        return false;
    if (!TEXT_FILE::insertLine(before, real, text))
        return false;
    adjustMap(static_cast<std::uint16_t>(before ? real : real + 1u), +1);
    return true;
}

bool SOURCE_FILE::deleteLine(std::uint16_t line) {
    const std::uint16_t real = realLineOf(line);
    if (!real)
        return false;
    if (!TEXT_FILE::deleteLine(real))
        return false;
    adjustMap(real, -1);
    return true;
}

bool SOURCE_FILE::joinLines(std::uint16_t line) {
    const std::uint16_t real = realLineOf(line);
    if (!real)
        return false;
    if (showsIncludedOnly() && realLineOf(static_cast<std::uint16_t>(line + 1u)) != real + 1u)
        return false;
    if (!TEXT_FILE::joinLines(real))
        return false;
    adjustMap(static_cast<std::uint16_t>(real + 1u), -1);
    return true;
}

void SOURCE_FILE::changed() {
    TEXT_FILE::changed();
    replaceVisibleMap(nullptr);
    groupLog.reset();
}

void SOURCE_FILE::replaceVisibleMap(VISIBLE_MAP* map) {
    if (map == visibleMap_)
        return;
    VISIBLE_MAP::destroy(visibleMap_);
    visibleMap_ = map;
    visibleCount_ = map ? map->includedCount() : storedLineCount();
}

void SOURCE_FILE::adjustMap(std::uint16_t real, int delta) {
    // Its lines would no longer match the text.
    groupLog.reset();
    if (!visibleMap_)
        return;
    visibleMap_->adjust(real, delta);
    visibleCount_ = visibleMap_->includedCount();
}

} // namespace znl
