// The source file over visible indexes: every line operation in the collapsed view, edits kept in
// step with the visible map (checked against a model of texts and included flags), and dropping
// the map.
#include "preprocess/source_file.h"

#include "preprocess/visible_map.h"
#include "settings/profile.h"
#include "tests/support/config_home.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "text/layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace znl {
namespace {

/// A line of the model: its text and whether it is included.
struct ModelLine {
    std::string text;
    bool included;
};

/// A source file of the model's lines with the map that the model's flags give.
void load(SOURCE_FILE& file, const std::vector<ModelLine>& model) {
    // These are pointers into the model's own strings, so the model must not change while the list
    // is being loaded.
    std::vector<const char*> texts;
    for (const ModelLine& line : model)
        texts.push_back(line.text.c_str());
    // A failed ASSERT returns from this helper only; the calling test runs on with whatever was
    // loaded.
    ASSERT_EQ(file.loadFromList(texts.data(), static_cast<std::uint32_t>(texts.size())), 0);
    Owned<VISIBLE_MAP> map = VISIBLE_MAP::create();
    // The builder is told the full number of lines, hidden ones included, because excluded lines
    // go into the map too.
    VisibleMapBuilder builder(*map, static_cast<std::uint32_t>(model.size()));
    for (std::size_t i = 0; i < model.size(); ++i) {
        const auto line = static_cast<std::uint32_t>(i + 1);
        // Line numbers start at 1, and each model line stands alone, so both line arguments are
        // the same number.
        ASSERT_TRUE(builder.addLogicalLine(model[i].included, {line}, {line}));
    }
    // The map is handed over only once every line is in it; the file owns it from here on.
    file.replaceVisibleMap(std::move(map));
}

/// The lines the collapsed view shows.
std::vector<std::string> shownLines(SOURCE_FILE& file) {
    std::vector<std::string> lines;
    for (std::uint32_t v = 1; v <= file.lineCount(); ++v) {
        const char* text = file.lineText(v);
        // Building a std::string from a null pointer is undefined, so a missing line becomes a
        // marker that fails the comparison visibly.
        lines.push_back(text ? text : "<null>");
    }
    return lines;
}

// The model's side of the comparison: what shownLines should return while the view is collapsed.
std::vector<std::string> includedLines(const std::vector<ModelLine>& model) {
    std::vector<std::string> lines;
    for (const ModelLine& line : model)
        if (line.included)
            lines.push_back(line.text);
    return lines;
}

/// Lines 1-2 and 6-8 included, 3-5 excluded.
std::vector<ModelLine> eightLines() {
    std::vector<ModelLine> model;
    for (int i = 1; i <= 8; ++i)
        model.push_back({"line " + std::to_string(i), i < 3 || i > 5});
    return model;
}

TEST(SourceFile, CollapsedViewCountsVisibleIndexes) {
    testing::ScriptedUi ui;
    SOURCE_FILE file(8, false);
    load(file, eightLines());
    ASSERT_TRUE(file.showsIncludedOnly());
    EXPECT_EQ(file.lineCount(), 5);
    EXPECT_EQ(file.visibleCount(), 5);
    EXPECT_EQ(shownLines(file), (std::vector<std::string>{"line 1", "line 2", "line 6", "line 7", "line 8"}));
    EXPECT_EQ(file.realLineOf(3).number, 6);
    EXPECT_EQ(file.lineOfReal({6}), 3);
    EXPECT_EQ(file.lineOfReal({4}), 3) << "a hidden line gives the next included one";
    EXPECT_EQ(file.lineText(6), nullptr) << "a visible index beyond the last";
    EXPECT_EQ(file.lineWidth(3), 6);
    bool atEnd = false;
    EXPECT_EQ(file.columnOfCharacter(3, 6, &atEnd), 7);
    EXPECT_TRUE(atEnd);
    std::size_t start = 0;
    EXPECT_STREQ(file.wordAtColumn(3, 2, &start), "line");
    EXPECT_TRUE(file.replaceLine(3, "six"));
    EXPECT_STREQ(file.realLineText(6), "six");
    EXPECT_EQ(file.lineCount(), 5) << "replacing keeps the map";

    file.showComplete = true;
    EXPECT_EQ(file.lineCount(), 8);
    EXPECT_STREQ(file.lineText(3), "line 3");
    EXPECT_EQ(file.lineOfReal({4}), 4);
}

TEST(SourceFile, JoinRefusesLinesThatAreNotNeighboursInTheFile) {
    testing::ScriptedUi ui;
    SOURCE_FILE file(8, false);
    load(file, eightLines());
    EXPECT_FALSE(file.joinLines(2)) << "visible 2 and 3 are real lines 2 and 6";
    EXPECT_EQ(file.storedLineCount(), 8);
    EXPECT_TRUE(file.joinLines(3));
    EXPECT_EQ(shownLines(file), (std::vector<std::string>{"line 1", "line 2", "line 6line 7", "line 8"}));
    EXPECT_EQ(file.storedLineCount(), 7);
}

TEST(SourceFile, EditsInTheCompleteViewKeepTheMapInStep) {
    testing::ScriptedUi ui;
    SOURCE_FILE file(8, true);
    load(file, eightLines());
    ASSERT_FALSE(file.showsIncludedOnly());
    EXPECT_TRUE(file.deleteLine(4)); // an excluded line
    EXPECT_TRUE(file.insertLine(false, 1, "new")); // after an included line: included
    file.showComplete = false;
    EXPECT_EQ(shownLines(file), (std::vector<std::string>{"line 1", "new", "line 2", "line 6", "line 7", "line 8"}));
}

TEST(SourceFile, ChangedDropsTheMap) {
    testing::ScriptedUi ui;
    SOURCE_FILE file(8, false);
    load(file, eightLines());
    file.changed();
    EXPECT_EQ(file.visibleMap(), nullptr);
    // The flag passed at construction still asks for the collapsed view, but without a map there
    // is nothing to collapse by, so all eight lines count.
    EXPECT_FALSE(file.showsIncludedOnly());
    EXPECT_EQ(file.lineCount(), 8);
    EXPECT_EQ(file.visibleCount(), 8);
}

TEST(SourceFile, RandomCollapsedEditsMatchTheModel) {
    testing::ScriptedUi ui;
    // The fixed seed repeats the same edits on every run, so a failing round can be reproduced.
    std::mt19937 random(77);
    // Counted on across rounds, so every generated line has its own text and a mix-up of lines
    // cannot go unnoticed.
    int made = 0;
    for (int round = 0; round < 60; ++round) {
        std::vector<ModelLine> model;
        const int count = 1 + static_cast<int>(random() % 10);
        for (int i = 0; i < count; ++i)
            model.push_back({"t" + std::to_string(made++), random() % 3 != 0});
        SOURCE_FILE file(8, false);
        load(file, model);
        for (int edit = 0; edit < 25; ++edit) {
            // Rebuilt before each edit, since the previous one may have shifted the model's
            // indexes.
            std::vector<std::size_t> visible; // model index of each visible line
            for (std::size_t i = 0; i < model.size(); ++i)
                if (model[i].included)
                    visible.push_back(i);
            // Every edit needs a visible line to aim at; a round ends early when none was
            // generated or the last was deleted.
            if (visible.empty())
                break;
            const std::size_t v = random() % visible.size();
            const auto index = static_cast<std::uint32_t>(v + 1);
            const std::size_t at = visible[v];
            switch (random() % 3) {
            case 0: {
                // Inserted next to a visible line, the new line is visible too.
                const bool before = random() % 2 == 0;
                const std::string text = "n" + std::to_string(made++);
                ASSERT_TRUE(file.insertLine(before, index, text.c_str()));
                // The new line goes directly beside its visible neighbour, ahead of any hidden
                // lines: with model indexes 0 and 3 visible, inserting after visible 1 puts it at
                // 1, not at 3.
                model.insert(model.begin() + static_cast<long>(before ? at : at + 1), ModelLine{text, true});
                break;
            }
            case 1:
                ASSERT_TRUE(file.deleteLine(index));
                model.erase(model.begin() + static_cast<long>(at));
                break;
            default: {
                // With model indexes 0 and 3 visible, joining visible 1 must be refused; so must
                // joining the last visible line, even if a hidden one follows it.
                const bool neighbours = v + 1 < visible.size() && visible[v + 1] == at + 1;
                ASSERT_EQ(file.joinLines(index), neighbours);
                if (neighbours) {
                    // The text is taken over before the erase, while index at + 1 still refers to
                    // the joined line.
                    model[at].text += model[at + 1].text;
                    model.erase(model.begin() + static_cast<long>(at + 1));
                }
                break;
            }
            }
            SCOPED_TRACE(::testing::Message() << "round " << round << " edit " << edit);
            ASSERT_EQ(shownLines(file), includedLines(model));
            // Hidden lines don't appear in the comparison above; only this count reveals one that
            // was lost or added.
            ASSERT_EQ(file.storedLineCount(), model.size());
        }
    }
}

TEST(SourceFile, CreatedWithTheSettings) {
    testing::TempDir dir;
    testing::ScopedConfigHome home(dir.path());
    // Both settings must be stored before the file is created, as creation is what picks them up.
    ASSERT_TRUE(profile().setShowComplete(false));
    ASSERT_TRUE(profile().setTabSize(4));
    const auto file = SOURCE_FILE::createFromSettings();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->showComplete);
    EXPECT_EQ(file->tabSize(), 4);
}

// Saving writes the stored lines, whatever the view shows; a copy writes what the view shows.
TEST(SourceFile, SavingACollapsedDocumentWritesEveryLine) {
    testing::ScriptedUi ui;
    testing::TempDir dir;
    SOURCE_FILE file(8, false);
    load(file, eightLines());
    ASSERT_EQ(file.saveAs(dir.file("out.c")), 0);
    EXPECT_EQ(testing::TempDir::read(dir.file("out.c")),
              "line 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\n");
    ASSERT_EQ(TEXT_FILE::writeCopy(file, dir.file("view.c")), 0);
    EXPECT_EQ(testing::TempDir::read(dir.file("view.c")), "line 1\nline 2\nline 6\nline 7\nline 8\n");
}

TEST(SourceFile, DisplayRowsOfTheCollapsedViewAreThoseOfItsRealLines) {
    SOURCE_FILE file(8, false);
    load(file, eightLines());
    const LayoutRow* row = file.displayLayout(3, false, false);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->text, "line 6");
    EXPECT_EQ(file.displayLayout(6, false, false), nullptr) << "beyond the last visible line";
}

} // namespace
} // namespace znl
