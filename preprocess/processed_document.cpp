// A document's preprocessing results: freeing them, the nesting-cell cache, and following edits.
#include "preprocess/processed_document.h"

#include "platform/core/memory.h"
#include "platform/core/wait_cursor.h"
#include "preprocess/profile_document_settings.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol_table.h"
#include "settings/profile.h"

#include <new>

namespace znl {

namespace {
/// A source file that remembers the real line at which its last insert or delete took effect.
/// The handle's hooks get the line as the edit took it: in a collapsed view a visible index,
/// whose real line a delete can no longer tell (the hidden lines after it have moved up).
class EditTrackingSourceFile final : public SOURCE_FILE {
public:
    using SOURCE_FILE::SOURCE_FILE;

    bool insertLine(bool before, std::uint32_t line, const char* text) override {
        // Must be looked up before the base call, because the edit can change which real line a
        // visible index stands for.
        const RealLine real = realLineOf(line);
        if (!SOURCE_FILE::insertLine(before, line, text))
            return false;
        lastEditLine = before ? real : RealLine{static_cast<std::uint32_t>(real.number + 1u)};
        return true;
    }
    bool deleteLine(std::uint32_t line) override {
        const RealLine real = realLineOf(line);
        if (!SOURCE_FILE::deleteLine(line))
            return false;
        lastEditLine = real;
        return true;
    }
    /// A join deletes the line after `line`, which is its neighbour in the file.
    bool joinLines(std::uint32_t line) override {
        const RealLine real = realLineOf(line);
        if (!SOURCE_FILE::joinLines(line))
            return false;
        lastEditLine = {static_cast<std::uint32_t>(real.number + 1u)};
        return true;
    }

    // Written only after an edit succeeds and read by followLineEdit, so that hook has to run
    // after the edit call has returned.
    RealLine lastEditLine;
};
} // namespace

PROCESSED_DOCUMENT::PROCESSED_DOCUMENT(bool useRecentList)
    : DOCUMENT_HANDLE(profileDocumentSettings(), useRecentList) {}

PROCESSED_DOCUMENT::~PROCESSED_DOCUMENT() = default;

// sourceFile and followLineEdit downcast without a check and rely on the type made here; the
// override is final, so a derived document cannot substitute another.
Owned<TEXT_FILE> PROCESSED_DOCUMENT::makeTextFile(std::uint32_t tabSize) {
    return makeOwned<EditTrackingSourceFile>(tabSize, profile().showComplete());
}

SOURCE_FILE* PROCESSED_DOCUMENT::sourceFile() const { return static_cast<SOURCE_FILE*>(file()); }

// Without a table this returns before showing the wait cursor or compacting the pool, so repeated
// calls cost little.
void PROCESSED_DOCUMENT::freeSymbolTable() {
    if (!symbols_)
        return;
    WaitCursor wait;
    symbols_.reset();
    compactPool();
}

void PROCESSED_DOCUMENT::freeBlocks() {
    blocks_.reset();
    // Cached cells refer to blocks of the list just destroyed. The size stays 0 until takeResults
    // sets it for a new list.
    cellCache_.setElementSize(0);
}

bool PROCESSED_DOCUMENT::CellOperations::build(void* element, std::uint32_t line, const BLOCK_LIST& blocks) const {
    auto* cells = static_cast<NestingCell*>(element);
    // Starts the lifetime of each cell in the cache's raw memory before nestingCells fills them.
    // The loop count matches the element size set in takeResults.
    for (std::uint32_t depth = 0; depth < blocks.maxDepth(); ++depth)
        new (cells + depth) NestingCell{};
    blocks.nestingCells({line}, cells);
    return true;
}

std::uint32_t PROCESSED_DOCUMENT::nestingCells(std::uint32_t line, const NestingCell** cells) {
    if (!blocks_ || blocks_->maxDepth() == 0)
        return 0;
    const SOURCE_FILE* file = sourceFile();
    void* element = cellCache_.lookup(file ? file->realLineOf(line).number : line, *blocks_);
    if (!element)
        return 0;
    *cells = static_cast<const NestingCell*>(element);
    return blocks_->maxDepth();
}

bool PROCESSED_DOCUMENT::showComplete() const {
    const SOURCE_FILE* file = sourceFile();
    return file ? file->showComplete != 0 : profile().showComplete();
}

// Without a text file the call has no effect, and showComplete keeps answering from the profile.
void PROCESSED_DOCUMENT::setShowComplete(bool showComplete) {
    if (SOURCE_FILE* file = sourceFile())
        file->showComplete = showComplete ? 1 : 0;
}

void PROCESSED_DOCUMENT::loaded() {
    compilerErrors_.clear();
    freeSymbolTable();
    freeBlocks();
}

void PROCESSED_DOCUMENT::unloaded() {
    compilerErrors_.clear();
    freeSymbolTable();
    freeBlocks();
}

void PROCESSED_DOCUMENT::lineInserted(std::uint32_t, bool) { followLineEdit(+1); }

void PROCESSED_DOCUMENT::lineDeleted(std::uint32_t) { followLineEdit(-1); }

void PROCESSED_DOCUMENT::followLineEdit(int delta) {
    freeSymbolTable();
    cellCache_.clear();
    const auto* file = static_cast<const EditTrackingSourceFile*>(sourceFile());
    if (blocks_ && file)
        blocks_->adjust(file->lastEditLine, delta);
}

void PROCESSED_DOCUMENT::takeResults(Owned<SYMBOL_TABLE> symbols, Owned<BLOCK_LIST> blocks, bool keepSymbols,
                                     std::vector<CompilerError> errors) {
    compilerErrors_ = std::move(errors);
    freeSymbolTable();
    // The old table is released first through freeSymbolTable, which also compacts the pool; plain
    // assignment would skip that.
    symbols_ = std::move(symbols);
    freeBlocks();
    blocks_ = std::move(blocks);
    // The new table was already moved in, so a run that does not keep symbols ends with symbols()
    // returning null.
    if (!keepSymbols)
        freeSymbolTable();
    else if (symbols_)
        symbols_->shrink();
    if (blocks_) {
        blocks_->shrink();
        // Has to follow freeBlocks, which resets the size to 0. With a maximum depth of 3 each
        // cached line takes three cells; with depth 0 nestingCells returns before it reaches the
        // cache.
        cellCache_.setElementSize(std::size_t{blocks_->maxDepth()} * sizeof(NestingCell));
    }
}

} // namespace znl
