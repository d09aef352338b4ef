// The preprocessing part of a document: the results of its last successful run (symbol table and
// block list, beside the visible map of its source file), the nesting cells drawn from the blocks,
// and the hooks through which edits and runs keep them in step.
#pragma once

#include "preprocess/blocks.h"
#include "preprocess/compiler_errors.h"
#include "text/direct_mapped_cache.h"
#include "text/document_handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace znl {

class SOURCE_FILE;
class SYMBOL_TABLE;

/// A document handle whose text file is a `SOURCE_FILE`, with the tab size and recent-file list of
/// the profile (preprocess/profile_document_settings.h). It starts without results: every line
/// included, no blocks, no symbols. A successful run (preprocess/run.h) replaces all of them at
/// once; a failed or cancelled one leaves them as they were.
///
/// Every block pointer handed out (nesting cells, a view's selected block) dies with the block
/// list: in `freeBlocks`, in the hand-over after the `runFinished(true)` hook, and when the text is
/// loaded or unloaded.
class PROCESSED_DOCUMENT : public DOCUMENT_HANDLE {
public:
    static constexpr std::uint32_t kCellCacheSlots = 200;

    explicit PROCESSED_DOCUMENT(bool useRecentList = false);
    ~PROCESSED_DOCUMENT() override;

    /// The text file, or null before `createTextFile`.
    SOURCE_FILE* sourceFile() const;

    /// The table of the last successful run, or null.
    SYMBOL_TABLE* symbols() const { return symbols_.get(); }
    /// The blocks of the last successful run, or null.
    const BLOCK_LIST* blocks() const { return blocks_.get(); }
    /// A run of this document is under way.
    bool processing() const { return processing_ != 0; }
    /// The errors of the last successful run that a compiler reports and goes on past (full
    /// mode: `#else after #else`), in the order found; each one's `text()` is `FILE:LINE: error: …`.
    const std::vector<CompilerError>& compilerErrors() const { return compilerErrors_; }

    /// Destroys the symbol table under the wait cursor and gives the freed memory back to the
    /// system; blocks and visible map stay.
    void freeSymbolTable();
    /// Destroys the block list and empties the nesting-cell cache.
    void freeBlocks();

    /// The nesting cells of `line` (a visible index while the document shows its included lines
    /// only): sets `*cells` to `maxDepth` cells, indexed by depth, valid until the next call or
    /// change of the blocks, and returns their count. 0 without a block list (or when memory for
    /// the cache is exhausted).
    std::uint32_t nestingCells(std::uint32_t line, const NestingCell** cells);

    /// Whether the document shows its excluded lines; the setting "ShowComplete" without a text file.
    bool showComplete() const;
    void setShowComplete(bool showComplete);

    // Hooks of a run, for the document's views.
    virtual void runStarting() {}
    /// Comes before the hand-over of the new results, while the old blocks still exist.
    virtual void runFinished(bool /*success*/) {}

    // The handle's hooks. Results belong to the text they were made from: a new or closed text
    // drops them, and a line inserted or deleted drops the symbol table (its recorded lines would
    // no longer match) and moves the blocks. Layers above call these when they override them.
    void loaded() override;
    void unloaded() override;
    void lineInserted(std::uint32_t line, bool before) override;
    void lineDeleted(std::uint32_t line) override;

protected:
    Owned<TEXT_FILE> makeTextFile(std::uint32_t tabSize) final;

private:
    friend class PreprocessRun;

    struct CellOperations {
        std::uint32_t hash(std::uint32_t line) const { return line; }
        bool equal(std::uint32_t a, std::uint32_t b) const { return a == b; }
        bool build(void* element, std::uint32_t line, const BLOCK_LIST& blocks) const;
        void free(void*) const {}
    };

    /// Takes the results of a successful run, freeing the previous ones.
    void takeResults(Owned<SYMBOL_TABLE> symbols, Owned<BLOCK_LIST> blocks, bool keepSymbols,
                     std::vector<CompilerError> errors);
    /// Follows a line inserted (+1) or deleted (-1) at the real line of the last edit.
    void followLineEdit(int delta);

    Owned<SYMBOL_TABLE> symbols_;
    /// Keyed by real line; an element holds `maxDepth` cells.
    DirectMappedCache<std::uint32_t, CellOperations> cellCache_{kCellCacheSlots, 0};
    std::uint32_t processing_ = 0;
    Owned<BLOCK_LIST> blocks_;
    std::vector<CompilerError> compilerErrors_;
};

} // namespace znl
