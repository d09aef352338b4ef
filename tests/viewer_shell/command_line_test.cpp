// The viewer's command line: one token per argument, the init argument, lines and options.
#include "viewer/shell/command_line.h"

#include <gtest/gtest.h>

#include <set>

namespace znl {
namespace {

using Action = ViewerCommandLine::Action;

// Feeds argument lists to parseCommandLine and compares the action, file, line and init argument
// it returns. Each row of the table is one command line with its expected result; the loop checks
// as many fields as the action makes meaningful, and the second test covers the PDF output name,
// which the table leaves out. Whether a path exists is answered by a callback, so no row depends
// on the disk.
struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string file;
    std::uint32_t line;
    std::optional<std::string> init;
};

TEST(CommandLine, CutsArgumentsIntoFileLineAndInit) {
    const std::set<std::string> existing = {"notes:12", "a b.c"};
    // A line of 0 stands for none given, and +0 is refused. The upper limit is that of
    // std::uint32_t: 4294967295 is accepted, and 4294967296 is refused instead of wrapping to 0.
    const Case cases[] = {
        {{}, Action::Run, "", 0, std::nullopt},
        {{"a b.c"}, Action::Run, "a b.c", 0, std::nullopt}, // a path with a space is one file
        {{"x.c", "%/conf/my.znl"}, Action::Run, "x.c", 0, "/conf/my.znl"},
        {{"%/conf/"}, Action::Run, "", 0, "/conf/"},
        {{"%", "/conf/my.znl", "x.c"}, Action::Run, "x.c", 0, "/conf/my.znl"}, // '%' then blanks
        {{"x.c", "y.c", "%a.znl", "%b.znl"}, Action::Run, "x.c", 0, "a.znl"},  // later ones ignored
        {{"main.c:42"}, Action::Run, "main.c", 42, std::nullopt},
        {{"notes:12"}, Action::Run, "notes:12", 0, std::nullopt}, // the whole name exists
        {{"+7", "main.c"}, Action::Run, "main.c", 7, std::nullopt},
        {{"+7", "main.c:9"}, Action::Run, "main.c", 7, std::nullopt},
        {{"--", "--help"}, Action::Run, "--help", 0, std::nullopt},
        {{"x.c", "--version"}, Action::Version, "", 0, std::nullopt},
        {{"--help"}, Action::Help, "", 0, std::nullopt},
        {{"--frobnicate"}, Action::Refuse, "", 0, std::nullopt},
        {{"+0", "x.c"}, Action::Refuse, "", 0, std::nullopt},
        {{"+65536", "x.c"}, Action::Run, "x.c", 65536, std::nullopt},
        {{"x.c:70000"}, Action::Run, "x.c", 70000, std::nullopt},
        {{"+4294967295", "x.c"}, Action::Run, "x.c", 4294967295u, std::nullopt},
        {{"+4294967296", "x.c"}, Action::Refuse, "", 0, std::nullopt},
        {{"x.c:99999999999"}, Action::Refuse, "", 0, std::nullopt},
        {{"+5"}, Action::Refuse, "", 0, std::nullopt},
        {{"%"}, Action::Refuse, "", 0, std::nullopt},
        {{"--screenshot"}, Action::Refuse, "", 0, std::nullopt},
        {{"--screenshot", "shot.jpg", "x.c"}, Action::Refuse, "", 0, std::nullopt},
        {{"--screenshot", "shot.png", "x.c"}, Action::Run, "x.c", 0, std::nullopt},
        {{"--print-pdf", "out.pdf", "x.c"}, Action::Run, "x.c", 0, std::nullopt},
        {{"x.c", "--print-pdf", "out.pdf"}, Action::Run, "x.c", 0, std::nullopt},
        {{"--print-pdf", "out.pdf"}, Action::Refuse, "", 0, std::nullopt}, // nothing to print
        {{"x.c", "--print-pdf"}, Action::Refuse, "", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets keep arguments apart in a failure's trace: a path with a blank shows as [a
        // b.c], not as two.
        for (const std::string& a : c.arguments)
            shown += "[" + a + "]";
        SCOPED_TRACE(shown);
        const ViewerCommandLine result =
            parseCommandLine(c.arguments, [&](const std::string& path) { return existing.contains(path); });
        EXPECT_EQ(result.action, c.action);
        // A refusal has to say why; its other fields are not compared.
        if (c.action == Action::Refuse) {
            EXPECT_FALSE(result.message.empty());
            continue;
        }
        // Help and version end here as well, so the file expected in their rows is not looked at.
        if (c.action != Action::Run)
            continue;
        EXPECT_EQ(result.file, c.file);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.init, c.init);
    }
}

TEST(CommandLine, PrintPdfTakesTheOutputFileAndNeedsAFileToPrint) {
    const auto parse = [](std::vector<std::string> arguments) {
        return parseCommandLine(arguments, [](const std::string&) { return false; });
    };
    const ViewerCommandLine printing = parse({"%my.znl", "--print-pdf", "out.pdf", "x.c"});
    EXPECT_EQ(printing.action, Action::Run);
    EXPECT_EQ(printing.printPdf, "out.pdf");
    EXPECT_EQ(printing.file, "x.c");
    EXPECT_EQ(printing.init, "my.znl");
    // Without the option the output name is empty.
    EXPECT_EQ(parse({"x.c"}).printPdf, "");
}

} // namespace
} // namespace znl
