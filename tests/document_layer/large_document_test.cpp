// A document past every count a 16-bit program kept: its lines, its directive lines, its excluded
// groups and its blocks, preprocessed in a window and read back through the view's line numbers.
#include "tests/document_layer/layer_fixture.h"

#include "preprocess/blocks.h"
#include "preprocess/source_file.h"
#include "preprocess/visible_map.h"

namespace znl {
namespace {

using testing::LayerTest;
using testing::RecordingWindow;

/// 20,000 rounds of a define, an excluded group and a block: 200,000 lines, 60,000 directive
/// lines, 20,000 excluded groups and 20,000 blocks. The `#if`, its body and its `#endif` are hidden.
std::string largeSource() {
    std::string text;
    for (int round = 0; round < 20000; ++round) {
        const std::string n = std::to_string(round);
        text += "#define D" + n + " " + n + "\n"        // 10 * round + 1
                "#if D" + n + " < 0\n"                  // + 2
                "int hidden" + n + ";\n"                // + 3
                "#endif\n"                              // + 4
                "void f" + n + "(void)\n"               // + 5
                "{\n"                                   // + 6
                "    int shown" + n + " = D" + n + ";\n" // + 7
                "}\n"                                   // + 8
                "\n"                                    // + 9
                "\n";                                   // + 10
    }
    return text;
}

TEST_F(LayerTest, ADocumentPastEverySixteenBitCountIsPreprocessedAndShown) {
    RecordingWindow window;
    static const std::string source = largeSource();
    WindowDocumentView* view = openIn(window, source.c_str(), "large.c");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->preprocess(nullptr));
    for (const MessageBoxRequest& box : ui.takeBoxes())
        EXPECT_EQ(box.text.find("memory"), std::string::npos) << box.text;

    VIEWED_DOCUMENT& document = view->document();
    ASSERT_NE(document.blocks(), nullptr);
    EXPECT_EQ(document.blocks()->blockCount(), 20000u);
    const VISIBLE_MAP* map = document.sourceFile()->visibleMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->runCount(), 20001u) << "one run between each pair of excluded lines";
    EXPECT_EQ(map->includedCount(), 200000u - 3 * 20000u);

    // Past line 65535 both ways of counting agree with the file.
    for (const std::uint32_t round : {0u, 6553u, 6554u, 19999u}) {
        const std::uint32_t hidden = 10 * round + 3, shown = 10 * round + 7;
        EXPECT_TRUE(document.isLineHidden(hidden)) << hidden;
        EXPECT_FALSE(document.isLineHidden(shown)) << shown;
        const std::uint32_t visible = document.shownLineOf(RealLine{shown}, false);
        EXPECT_EQ(visible, shown - 3 * (round + 1)) << shown;
        EXPECT_EQ(document.realLineOf(visible, false).number, shown);
    }
    view->setShowComplete(false);
    const std::uint32_t visible = 188887 - 3 * 18889;
    view->goToLine(visible, DocumentView::kCaretOnly);
    EXPECT_EQ(view->currentLine(), visible);
    EXPECT_EQ(textOf(*view, visible), "    int shown18888 = D18888;");
    view->setShowComplete(true);
    EXPECT_EQ(textOf(*view, 188887), "    int shown18888 = D18888;");
}

} // namespace
} // namespace znl
