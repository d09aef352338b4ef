// A frame with the browser's commands on a preprocessed main file that includes a header.
#pragma once

#include "preprocess/symbol_table.h"
#include "tests/viewer_shell/frame_fixture.h"
#include "viewer/document_layer/window_document_view.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace znl::testing {

/// The texts of a list's items, in order.
inline std::vector<std::string> itemsOf(QListWidget& list) {
    std::vector<std::string> items;
    for (int row = 0; row < list.count(); ++row)
        items.push_back(list.item(row)->text().toStdString());
    return items;
}

class BrowserTest : public FrameTest {
protected:
    // Line numbers matter: the tests name them.
    static constexpr const char* kHeader = "/* included */\n"
                                           "\n"
                                           "#define FROM_HEADER (1 + 2)\n"
                                           "#define SHARED 1\n";
    static constexpr const char* kMain = "#define TWICE 255\n"          // 1
                                         "#include \"inc.h\"\n"         // 2
                                         "#define SUM (TWICE + 1)\n"    // 3
                                         "#undef TWICE\n"               // 4
                                         "#define TWICE 7\n"            // 5
                                         "#define FUNC(a, b) a\n"       // 6
                                         "int y = FROM_HEADER + TWICE;\n"; // 7

    BrowserTest() {
        EXPECT_TRUE(profile().writeVersion());
        EXPECT_TRUE(profile().setProcessBackgroundInitially(false));
        EXPECT_TRUE(profile().setProcessIncludedFiles(true));
        startFrame();
        header = files.write("inc.h", kHeader);
        main = files.write("main.c", kMain);
        EXPECT_TRUE(profile().setWorkingDirectory(files.path()));
    }

    /// Opens and preprocesses the main file; its view entry.
    WindowDocumentView& openMain() {
        EXPECT_TRUE(frame->openDocument(main, {}, true));
        WindowDocumentView& file = *frame->activeWindow()->currentFile();
        EXPECT_TRUE(file.preprocess(nullptr));
        return file;
    }

    TempDir files;
    std::string header;
    std::string main;
};

} // namespace znl::testing
