// A viewed document on a real source file, with the settings in a profile of their own and
// every box answered by script.
#pragma once

#include "document/viewed_document.h"
#include "preprocess/source_file.h"
#include "settings/profile.h"
#include "tests/support/config_home.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace znl::testing {

/// After a run the directives and line 9 are hidden, so the collapsed view shows lines 2, 3,
/// 5, 6, 7 and 11; f's block runs from line 5 to line 7.
inline constexpr const char* kSourceText = "#if 1\n"      //  1
                                           "int a;\n"     //  2
                                           "int b;\n"     //  3
                                           "#endif\n"     //  4
                                           "void f() {\n" //  5
                                           "  c();\n"     //  6
                                           "}\n"          //  7
                                           "#if 0\n"      //  8
                                           "hidden;\n"    //  9
                                           "#endif\n"     // 10
                                           "int last;\n"; // 11

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        use = DocumentUse(VIEWED_DOCUMENT::create(false));
        document = use.get();
        ASSERT_NE(document, nullptr);
    }

    /// Opens `text` as the document's file.
    void open(const char* text = kSourceText) { ASSERT_TRUE(document->open(dir.write("a.c", text))); }
    SOURCE_FILE& source() { return *document->sourceFile(); }
    /// The text of `line` as the document counts it, or "<none>".
    std::string textOf(std::uint32_t line) {
        const char* text = source().lineText(line);
        return text ? text : "<none>";
    }
    /// The line the document counts for the first line whose text is `text`, or 0.
    std::uint32_t lineWith(const std::string& text) {
        for (std::uint32_t line = 1; line <= source().lineCount(); ++line)
            if (textOf(line) == text)
                return line;
        return 0;
    }

    /// The document's users become `left` and `right`, which can take turns; `left` becomes
    /// current.
    void useTwoViews() {
        leftUse = DocumentUse(*document, &left);
        rightUse = DocumentUse(*document, &right);
        use.reset();
        document->setCurrentView(&left);
    }

    TempDir dir;
    ScopedConfigHome configHome{dir.file("config")};
    ScriptedUi ui;
    ViewState left, right;
    // Last: the document goes before the profile and the files it was made with.
    DocumentUse use; // the test's own, without a view
    DocumentUse leftUse, rightUse;
    VIEWED_DOCUMENT* document = nullptr;
};

} // namespace znl::testing
