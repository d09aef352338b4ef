// Real source files in a temporary directory, processed the way a run processes them, with the
// settings in a profile of their own and every box answered by script.
#pragma once

#include "macro_fixture.h"
#include "preprocess/blocks.h"
#include "preprocess/file_processing.h"
#include "preprocess/run_context.h"
#include "preprocess/run_settings.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol_table.h"
#include "preprocess/ui_run_questions.h"
#include "preprocess/visible_map.h"
#include "tests/support/config_home.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace znl::testing {

/// One line state per real line of a processed file: 'I' included, '.' hidden; "" without a map.
inline std::string lineStates(const SOURCE_FILE& file) {
    const VISIBLE_MAP* map = file.visibleMap();
    if (!map)
        return "";
    std::string states;
    for (std::uint32_t line = 1; line <= file.storedLineCount(); ++line)
        states += map->isHidden({line}) ? '.' : 'I';
    return states;
}

/// The lines joined with `lineEnd` after each.
inline std::string joinLines(std::initializer_list<const char*> lines, const char* lineEnd = "\n") {
    std::string text;
    for (const char* line : lines)
        text.append(line).append(lineEnd);
    return text;
}

class ProcessingTest : public ::testing::Test {
protected:
    /// Writes `text` to `name` in the temporary directory; its full path.
    std::string write(const std::string& name, const std::string& text) { return dir.write(name, text); }

    /// Starts a new run context, as a run does: the include search built from `settings`, and
    /// `control` (null: none) to steer it.
    RunContext& startRun(BackgroundControl* control = nullptr) {
        context.reset();
        context.emplace(settings, uiRunQuestions(), control);
        context->includeSearch().build(settings, uiRunQuestions());
        return *context;
    }
    /// The context of the run started last (a plain one when none was started).
    RunContext& run() { return context ? *context : startRun(); }

    /// Opens `path` as the top-level document and processes it with a new table.
    int process(const std::string& path, std::uint32_t flags = kProcessUserIncludes | kProcessSystemIncludes,
                bool withBlocks = false) {
        file = std::make_unique<SOURCE_FILE>(8, true);
        EXPECT_EQ(file->open(path), 0) << path;
        table = SYMBOL_TABLE::create(SYMBOL_TABLE::kIncludedFilesProcessed, 0);
        blocks = withBlocks ? BLOCK_LIST::create() : nullptr;
        return processFile(run(), *file, *table, flags, blocks.get());
    }

    /// The messages of the boxes shown so far, which it clears.
    std::vector<std::string> takeTexts() {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : ui.takeBoxes())
            texts.push_back(box.text);
        return texts;
    }

    TempDir dir;
    ScopedConfigHome configHome{dir.file("config")};
    ScriptedUi ui;
    RunSettings settings;
    std::optional<RunContext> context;
    std::unique_ptr<SOURCE_FILE> file;
    Owned<SYMBOL_TABLE> table;
    Owned<BLOCK_LIST> blocks;
};

} // namespace znl::testing
