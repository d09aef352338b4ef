// The include search of full mode against gcc's: directory trees × -iquote/-I/-isystem/-idirafter/
// -include × quoted, angled, `#include_next` and `__has_include`. Every header says where it was
// found by defining WHO; the document's markers show which one came, and must be gcc's.
#include "processing_fixture.h"
#include "tests/preprocess/gcc_reference.h"

#include <set>
#include <sstream>

namespace znl {
namespace {

using testing::joinLines;

// Order matters within one kind: of two -I directories, the one given first is searched first. The
// test puts the tree's folder in front of a directory, but passes an -include file on as written,
// because finding that file is part of what is compared.
struct Option {
    std::string name; ///< -iquote, -I, -isystem, -idirafter, -include
    std::string value; ///< a directory of the tree, or the file of -include as written
};

// Paths in `files` and directories in `options` are relative to the case's own folder. `main` is
// only the start of the document: kReport is appended to it, so a case with an empty `main` still
// reports what its -include file defined.
struct TreeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; ///< path in the tree, text
    std::string main;
    std::vector<Option> options;
};

/// A header that says which copy it is.
std::string who(int copy) { return "#undef WHO\n#define WHO " + std::to_string(copy) + "\n"; }

/// Markers m1 … m9 for the copy that came, m0 for none, then m10 + n for each `HAS_n` that holds.
const std::string kReport = joinLines({"#ifndef WHO", "m0", "#elif WHO == 1", "m1", "#elif WHO == 2", "m2",
                                       "#elif WHO == 3", "m3", "#elif WHO == 4", "m4", "#elif WHO == 5", "m5",
                                       "#endif", "#if HAS_1", "m11", "#endif", "#if HAS_2", "m12", "#endif",
                                       "#if defined AFTER && AFTER == 2", "m20", "#endif"});

// Both sides go through this filter, which drops order, repeats and other text. m0 counts as a
// marker too, so "no header came" is compared like any other answer.
std::set<std::string> markersIn(const std::vector<std::string>& lines) {
    std::set<std::string> markers;
    for (const std::string& line : lines)
        if (line.size() > 1 && line[0] == 'm')
            markers.insert(line);
    return markers;
}

using IncludeSearchAsGcc = testing::ProcessingTest;

TEST_F(IncludeSearchAsGcc, EveryTreeFindsTheHeaderGccFinds) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    // The markers encode both the copy and the side conditions. In the -iquote case, "b.h" comes
    // from q and sets WHO to 1, then <b.h> comes from i and sets it to 2. <c.h> is not found, so
    // HAS_2 stays undefined, while "c.h" is found in q and defines HAS_1. The expected set is
    // therefore m2 and m11; a search of q for angled includes would show in m12.
    const std::vector<TreeCase> cases = {
        {"a quoted include of a nested header looks beside that header first",
         {{"sub/a.h", "#include \"b.h\"\n"}, {"sub/b.h", who(1)}, {"b.h", who(2)}, {"inc/b.h", who(3)}},
         "#include \"sub/a.h\"\n",
         {{"-I", "inc"}}},
        {"then the quote chain, not the document's directory",
         {{"sub/a.h", "#include \"b.h\"\n"}, {"b.h", who(2)}, {"inc/b.h", who(3)}},
         "#include \"sub/a.h\"\n",
         {{"-I", "inc"}}},
        {"an angled include never looks beside the document",
         {{"b.h", who(2)}, {"inc/b.h", who(3)}},
         "#include <b.h>\n",
         {{"-I", "inc"}}},
        {"an angled include of a nested header never looks beside it",
         {{"inc/a.h", "#include <b.h>\n"}, {"inc/b.h", who(1)}, {"more/b.h", who(3)}},
         "#include <a.h>\n",
         {{"-I", "more"}, {"-I", "inc"}}},
        {"-I comes before -isystem, whatever their order",
         {{"s/b.h", who(1)}, {"i/b.h", who(2)}},
         "#include <b.h>\n",
         {{"-isystem", "s"}, {"-I", "i"}}},
        {"-iquote serves quoted includes only",
         {{"q/b.h", who(1)}, {"i/b.h", who(2)}, {"q/c.h", "#define HAS_1 1\n"}},
         "#include \"b.h\"\n#include <b.h>\n#if __has_include(<c.h>)\n#define HAS_2 1\n#endif\n#include \"c.h\"\n",
         {{"-iquote", "q"}, {"-I", "i"}}},
        {"-idirafter comes after -isystem",
         {{"a/b.h", who(1)}, {"s/b.h", who(2)}, {"a/c.h", "#define AFTER 2\n"}},
         "#include <b.h>\n#include <c.h>\n",
         {{"-idirafter", "a"}, {"-isystem", "s"}}},
        {"#include_next goes on after the directory its file came from",
         {{"one/b.h", "#include_next <b.h>\n#define HAS_1 1\n"}, {"two/b.h", who(4)}, {"three/b.h", who(5)}},
         "#include <b.h>\n",
         {{"-I", "one"}, {"-I", "two"}, {"-I", "three"}}},
        {"an -I directory that is also a system directory is searched as the system one",
         {{"i/b.h", "#include_next <b.h>\n#define HAS_1 1\n"}, {"j/b.h", who(2)}},
         "#include <b.h>\n",
         {{"-I", "i"}, {"-I", "j"}, {"-isystem", "i"}}},
        {"a directory given twice is searched once",
         {{"i/b.h", "#include_next <b.h>\n#define HAS_1 1\n"}, {"j/b.h", who(2)}},
         "#include <b.h>\n",
         {{"-I", "i"}, {"-I", "j"}, {"-I", "i"}}},
        {"__has_include looks beside the file it is in",
         {{"sub/a.h", "#if __has_include(\"b.h\")\n#define HAS_1 1\n#endif\n#if __has_include(<b.h>)\n#define HAS_2 1\n#endif\n"},
          {"sub/b.h", who(1)}, {"inc/.keep", ""}},
         "#include \"sub/a.h\"\n",
         {{"-I", "inc"}}},
        {"__has_include of the document does not look in a nested header's directory",
         {{"sub/b.h", who(1)}, {"inc/c.h", ""}},
         "#if __has_include(\"b.h\")\n#define HAS_1 1\n#endif\n#if __has_include(\"c.h\") && !__has_include(\"sub/c.h\")\n#define HAS_2 1\n#endif\n",
         {{"-I", "inc"}}},
        {"__has_include_next looks after the file's own directory",
         {{"one/b.h", "#if __has_include_next(<b.h>)\n#define HAS_1 1\n#endif\n#if __has_include_next(<c.h>)\n#define HAS_2 1\n#endif\n"},
          {"two/b.h", who(3)}, {"one/c.h", ""}},
         "#include <b.h>\n",
         {{"-I", "one"}, {"-I", "two"}}},
        {"#import reads a file once in all, also after an #include of it",
         {{"a.h", "#ifdef SEEN_A\n#define HAS_1 1\n#endif\n#define SEEN_A\n"},
          {"b.h", "#ifdef SEEN_B\n#define HAS_2 1\n#endif\n#define SEEN_B\n"}},
         "#include \"a.h\"\n#import \"a.h\"\n#import \"b.h\"\n#include \"b.h\"\n#include \"b.h\"\n",
         {}},
        {"-include is looked for along the include chain",
         {{"inc/forced.h", who(3)}},
         "",
         {{"-I", "inc"}, {"-include", "forced.h"}}},
        {"-include before the document, whose own includes come after it",
         {{"inc/forced.h", who(3)}, {"b.h", "#if WHO == 3\n#define HAS_1 1\n#endif\n"}},
         "#include \"b.h\"\n",
         {{"-isystem", "inc"}, {"-include", "forced.h"}}},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const TreeCase& c = cases[n];
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so a b.h left by an earlier case cannot be found by
        // a later one.
        const std::string root = "tree" + std::to_string(n) + "/";
        for (const auto& [path, text] : c.files)
            write(root + path, text);
        // The report stands after the case's own lines, so it sees the macros as the last include
        // left them.
        const std::string main = write(root + "main.c", c.main + kReport);
        // The directory lists below are only appended to, so without fresh settings each case
        // would also search the directories of the cases before it.
        settings = RunSettings{};
        settings.expressionMode = ExpressionMode::Full;
        // As znlpp and the viewer set it: the document's directory, which gcc does not search.
        settings.workingDirectory = dir.file("tree" + std::to_string(n));
        // -nostdinc leaves gcc just the directories of the case, so that its own system headers
        // cannot answer. The deprecation warning has to be off because the test demands that gcc
        // print no messages.
        std::vector<std::string> gccOptions = {"-nostdinc", "-Wno-deprecated"}; // #import is deprecated
        std::vector<std::string> after; // -idirafter, after every system directory
        for (const Option& option : c.options) {
            const bool file = option.name == "-include";
            const std::string value = file ? option.value : dir.file(root + option.value);
            gccOptions.push_back(option.name);
            gccOptions.push_back(value);
            // The -I directories form one string joined by ";", while the other kinds are lists.
            // The last branch takes whatever name is left as -idirafter, so a new kind of option
            // needs a branch of its own before it.
            if (option.name == "-iquote")
                settings.quoteDirectories.push_back(value);
            else if (option.name == "-I")
                settings.includeDirectories += (settings.includeDirectories.empty() ? "" : ";") + value;
            else if (file)
                settings.commandLineIncludes.push_back(value);
            else if (option.name == "-isystem")
                settings.systemDirectories.push_back(value);
            else
                after.push_back(value);
        }
        // This waits until every option has been read: with -idirafter a before -isystem s, the
        // list must still become s, a.
        settings.systemDirectories.insert(settings.systemDirectories.end(), after.begin(), after.end());
        startRun();
        // The -include files enter their macros into the document's table first, as a run does.
        table = SYMBOL_TABLE::create(SYMBOL_TABLE::kIncludedFilesProcessed, 0);
        // These files share `table` with the document processed below, which is how a WHO defined
        // by forced.h reaches the report. One that cannot be included ends the test.
        for (const std::string& include : settings.commandLineIncludes) {
            // The request holds pointers to this place and to the text of `include`, so both must
            // live until processInclude returns.
            const LinePlace place{include.c_str(), 0, 0};
            const IncludeRequest request{include.c_str(), false, false, nullptr, &place};
            ASSERT_TRUE(run().includes().processInclude(request, *table, 0, true, true));
        }
        file = std::make_unique<SOURCE_FILE>(8, true);
        ASSERT_EQ(file->open(main), 0);
        ASSERT_EQ(processFile(run(), *file, *table, kProcessUserIncludes | kProcessSystemIncludes, nullptr), 0);
        EXPECT_TRUE(takeTexts().empty());

        const testing::GccAnswer answer = testing::runGcc(main, false, gccOptions);
        // A warning or an error from gcc would mean that the case itself is wrong, so nothing is
        // compared then. As an ASSERT in the test body, it also ends the cases still to come.
        ASSERT_TRUE(answer.errorLines.empty() && answer.messages.empty()) << answer.messages;
        std::vector<std::string> ours;
        const std::string states = testing::lineStates(*file);
        for (std::uint16_t line = 1; line <= states.size(); ++line)
            if (states[line - 1u] == 'I')
                ours.emplace_back(file->realLineText(line));
        EXPECT_EQ(markersIn(ours), markersIn(answer.lines));
    }
}

} // namespace
} // namespace znl
