// Documents preprocessed the way the viewer runs them, with hooks recorded, a user interface that
// can act during the run's time slices, and the settings in a profile of their own.
#pragma once

#include "preprocess/processed_document.h"
#include "preprocess/run.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol_table.h"
#include "processing_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace znl::testing {

/// Records the run hooks, with what the document held when each came.
class RecordingDocument : public PROCESSED_DOCUMENT {
public:
    void runStarting() override {
        hooks.push_back(std::string("starting") + (processing() ? " processing" : ""));
    }
    void runFinished(bool success) override {
        hooks.push_back(std::string("finished ") + (success ? "true" : "false") +
                        (blocks() == blocksBefore ? " old blocks" : " new blocks"));
    }
    /// Opens `path`; false after a box.
    bool openFile(const std::string& path) {
        const bool opened = open(path);
        blocksBefore = blocks();
        return opened;
    }
    /// Remembers the blocks before the next run, for the hook record.
    void rememberBlocks() { blocksBefore = blocks(); }

    std::vector<std::string> hooks;
    const BLOCK_LIST* blocksBefore = nullptr;
};

/// A scripted user interface that runs `onYield` in each time slice.
class SliceUi : public ScriptedUi {
public:
    void yield() override {
        ScriptedUi::yield();
        if (onYield)
            onYield();
    }
    std::function<void()> onYield;
};

/// The browse texts of every definition of a table, sorted.
inline std::vector<std::string> browseTexts(const SYMBOL_TABLE& table) {
    std::vector<std::string> texts;
    SYMBOL_TABLE::Iterator iterator;
    while (const SYMBOL* symbol = table.next(iterator))
        texts.push_back(table.browseText(*symbol));
    std::sort(texts.begin(), texts.end());
    return texts;
}

/// The blocks of a list as "first+count@depth", in list order.
inline std::vector<std::string> blockTexts(const BLOCK_LIST* list) {
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; list && i < list->blockCount(); ++i) {
        const Block& block = list->block(i);
        texts.push_back(std::to_string(block.firstLine) + "+" + std::to_string(block.lineCount) + "@" +
                        std::to_string(block.depth));
    }
    return texts;
}

} // namespace znl::testing
