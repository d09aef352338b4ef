// Print tests: a profile in a temporary directory, the scripted Ui, source files and their PDFs.
#pragma once

#include "tests/print/pdf_reader.h"
#include "tests/settings/profile_fixture.h"
#include "tests/support/scripted_ui.h"
#include "viewer/print/print_to_pdf.h"

#include <string>

namespace znl::testing {

class PrintTest : public ProfileTest {
protected:
    void SetUp() override {
        // A fixed face, so that widths and wrapping do not depend on the machine's fonts.
        ASSERT_TRUE(profile.saveFont(LogicalFont{-200, 0, 400, false, "DejaVu Sans Mono"}));
    }
    /// Writes `text` to `name` and prints it to "<name>.pdf"; the PDF's path, "" when it failed.
    std::string print(const std::string& name, const std::string& text) {
        const std::string source = dir.write(name, text);
        const std::string out = dir.file(name + ".pdf");
        return printFileToPdf(source, out, profile) ? out : std::string();
    }

    ScriptedUi ui;
};

/// "line 1\n" … "line <count>\n".
inline std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

} // namespace znl::testing
