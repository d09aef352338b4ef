// Files no 16-bit program could hold, against gcc: long lines of every directive kind, and sizes at
// and past the old limits (lines of a file and of a header, #if depth, excluded groups, distinct
// headers, directive lines). Each case marks lines "mN"; the marks a run includes must be the marks
// gcc prints, in both expression modes.
#include "processing_fixture.h"
#include "tests/preprocess/gcc_reference.h"
#include "text/result_codes.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

namespace znl {
namespace {

// The digit keeps ordinary text that begins with m from counting as a mark. The cast is needed
// because std::isdigit is undefined for negative char values.
std::set<std::string> marksIn(const std::vector<std::string>& lines) {
    std::set<std::string> marks;
    for (const std::string& line : lines)
        if (line.size() > 1 && line[0] == 'm' && std::isdigit(static_cast<unsigned char>(line[1])))
            marks.insert(line);
    return marks;
}

/// `head` and `tail` with `filler` repeated between them up to `length` characters (or just past
/// it when the pieces do not fit exactly).
std::string lineOf(std::size_t length, const std::string& head, const std::string& filler, const std::string& tail) {
    // For 265 characters, "#if 0" with " || 0" and " || 1" takes 51 fillers: 5 + 255 + 5. When the
    // pieces do not fit, the line is longer by less than one filler. `filler` must not be empty,
    // or the loop would never end.
    std::string line = head;
    while (line.size() + tail.size() < length)
        line += filler;
    return line + tail;
}

/// The files of one case: the main file and the headers it includes, by name.
struct Tree {
    // Written as main.c in the same folder as the headers, so a quoted include by bare name finds
    // them.
    std::string main;
    std::vector<std::pair<std::string, std::string>> headers;
};

class LimitsAsGcc : public testing::ProcessingTest {
protected:
    /// Processes `tree` in a folder of its own in both modes and compares the marks with gcc's.
    /// `note`: a text every run's one box must hold (none when empty).
    void expectGccMarks(const std::string& name, const Tree& tree, const std::string& note = "") {
        // The ASSERTs in this helper leave only the helper, so a failed case does not keep the
        // caller from trying the next one.
        SCOPED_TRACE(name);
        // Cases reuse header names such as inner.h and long.h, so each needs its own folder.
        const std::string root = "case" + std::to_string(serial_++) + "/";
        for (const auto& [header, text] : tree.headers)
            write(root + header, text);
        const std::string main = write(root + "main.c", tree.main);
        // gcc is asked once, and its answer serves both modes.
        const testing::GccAnswer answer = testing::runGcc(main, false);
        ASSERT_TRUE(answer.errorLines.empty()) << answer.messages;
        const std::set<std::string> expected = marksIn(answer.lines);
        // Without this, a run that shows nothing would agree with a gcc that shows nothing, and
        // the case would test nothing.
        ASSERT_FALSE(expected.empty()) << "a case must show some marks";
        for (const ExpressionMode mode : {ExpressionMode::Classic, ExpressionMode::Full}) {
            SCOPED_TRACE(mode == ExpressionMode::Full ? "full" : "classic");
            settings = RunSettings{};
            settings.expressionMode = mode;
            // The slash at the end is cut off: "case7/" becomes "case7".
            settings.workingDirectory = dir.file(root.substr(0, root.size() - 1)); // classic mode's quoted includes
            startRun();
            ASSERT_TRUE(succeeded(process(main)));
            const std::vector<std::string> asked = takeTexts();
            // The message after an EXPECT is built only on failure, so front() is not called on an
            // empty list here.
            if (note.empty()) {
                EXPECT_TRUE(asked.empty()) << "nothing to ask about: " << asked.front();
            } else {
                ASSERT_EQ(asked.size(), 1u);
                EXPECT_NE(asked.front().find(note), std::string::npos) << asked.front();
            }
            EXPECT_EQ(marksOf(*file), expected);
            // The count goes by '\n', so it holds only for texts without '\r' whose last line is
            // ended. back() needs a non-empty text; an empty main file would have given no marks
            // and left the helper above.
            if (tree.main.find('\r') == std::string::npos && tree.main.back() == '\n') {
                EXPECT_EQ(file->storedLineCount(), lineCountOf(tree.main)) << "no line cut or joined";
            }
        }
    }

    /// The marks on the included lines of `source` and of the headers its run recorded as shown.
    static std::set<std::string> marksOf(SOURCE_FILE& source) {
        // Only the lines of `source` itself are read. Marks of a header count because
        // throughHeader turns them into lines of the main file.
        std::vector<std::string> shown;
        const std::string states = testing::lineStates(source);
        for (std::uint32_t line = 1; line <= states.size(); ++line)
            if (states[line - 1u] == 'I')
                shown.emplace_back(source.realLineText(line));
        return marksIn(shown);
    }

    static std::uint32_t lineCountOf(const std::string& text) {
        return static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n'));
    }

private:
    // googletest makes a new fixture object for each test, so the numbers start again at 0 in
    // each.
    int serial_ = 0;
};

/// `text` as the header `name` of a main file that shows its marks: each mark line becomes a
/// definition the main file tests, so that the states of the main file's lines carry the header's.
Tree throughHeader(const std::string& name, const std::string& text) {
    // A line "m1" becomes "#define SEEN_m1" in the header, and the main file gets "#ifdef
    // SEEN_m1", "m1", "#endif". A mark in a group the header skips is thus never defined and does
    // not show.
    Tree tree{"#include \"" + name + "\"\n", {{name, ""}}};
    // This reference points into tree.headers, so nothing may be added to that list during the
    // loop; the caller adds inner.h after the return.
    std::string& header = tree.headers.front().second;
    std::size_t start = 0;
    // The loop stops at the last '\n', so text after it would be lost: `text` has to end its last
    // line.
    for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        const std::string line = text.substr(start, end - start);
        if (!marksIn({line}).empty()) {
            header += "#define SEEN_" + line + "\n";
            tree.main += "#ifdef SEEN_" + line + "\n" + line + "\n#endif\n";
        } else {
            header += line + "\n";
        }
    }
    return tree;
}

/// A case's lines; `long` is the directive (or text) line made `length` characters long.
struct LongLineCase {
    const char* kind;
    std::function<std::string(std::size_t length)> text;
};

std::string lines(std::initializer_list<std::string> list) {
    std::string text;
    for (const std::string& line : list)
        text += line + "\n";
    return text;
}

// In these cases the end of the long line matters. If the first were cut short, its condition
// would lose the final "|| 1", become 0 and show m2 in place of m1.
const std::vector<LongLineCase>& longLineCases() {
    static const std::vector<LongLineCase> cases = {
        {"#if 0 || ... || 1",
         [](std::size_t n) { return lines({lineOf(n, "#if 0", " || 0", " || 1"), "m1", "#else", "m2", "#endif", "m3"}); }},
        {"#if 1 && ... && 0",
         [](std::size_t n) { return lines({lineOf(n, "#if 1", " && 1", " && 0"), "m1", "#endif", "m2"}); }},
        {"a long #define, then #if of it",
         [](std::size_t n) {
             // At 265 characters the sum has 61 terms of 1, well over 20. The closing parenthesis
             // comes last, so a shortened definition would leave the condition unbalanced.
             return lines({lineOf(n, "#define LONG_VALUE (0", " + 1", ")"), "#if LONG_VALUE > 20", "m1", "#else", "m2",
                           "#endif"});
         }},
        {"#ifdef with a long comment",
         [](std::size_t n) {
             return lines({"#define SHORT", lineOf(n, "#ifdef SHORT /*", " comment", " */"), "m1", "#endif", "m2"});
         }},
        {"#elif",
         [](std::size_t n) {
             return lines({"#if 0", "m1", lineOf(n, "#elif 0", " || 0", " || 1"), "m2", "#else", "m3", "#endif"});
         }},
        {"#undef with a long comment",
         [](std::size_t n) {
             return lines({"#define GONE", lineOf(n, "#undef GONE //", " x", "."), "#ifdef GONE", "m1", "#else", "m2",
                           "#endif"});
         }},
        {"a continued #define whose second line is long",
         [](std::size_t n) {
             // The value is 1 + 0 + ... + 5 = 6 only if both the splice and the far end of the
             // second line are kept.
             return lines({"#define CONTINUED 1 + \\", lineOf(n, "    0", " + 0", " + 5"), "#if CONTINUED == 6", "m1",
                           "#endif"});
         }},
        {"a long string holding /* before a #define",
         [](std::size_t n) {
             return lines({lineOf(n, "const char* text = \"/*", "y", "\";"), "#define AFTER 1", "#ifdef AFTER", "m1",
                           "#endif"});
         }},
        {"a long comment line that closes past the old cut",
         [](std::size_t n) {
             return lines({lineOf(n, "int x; /*", "y", "*/"), "#if 1", "m1", "#endif"});
         }},
        {"#include with a long comment",
         [](std::size_t n) {
             return lines({lineOf(n, "#include \"inner.h\" /*", " comment", " */"), "#ifdef INNER", "m1", "#endif"});
         }},
    };
    return cases;
}

TEST_F(LimitsAsGcc, LongLinesOfEveryDirectiveKindInTheFileAndInAHeader) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    const std::string inner = lines({"#define INNER"});
    for (const LongLineCase& c : longLineCases()) {
        for (const std::size_t length : {std::size_t{265}, std::size_t{600}}) {
            const std::string text = c.text(length);
            const std::string name = std::string(c.kind) + ", " + std::to_string(length) + " characters";
            expectGccMarks(name + ", main file", {text, {{"inner.h", inner}}});
            // Here long.h is the file with the long line, and it includes inner.h itself in the
            // #include case, so that header has to be added to the tree.
            Tree header = throughHeader("long.h", text);
            header.headers.push_back({"inner.h", inner});
            expectGccMarks(name + ", header", header);
        }
    }
}

/// A file of `count` lines: text, with a hidden and a shown group near its end.
std::string fileOfLines(std::uint32_t count) {
    std::string text;
    // This must equal the number of lines in the list below. For 65535 the loop writes 65527 lines
    // and the list the other 8, so that the total is exact.
    const std::uint32_t tail = 8;
    for (std::uint32_t line = 1; line + tail <= count; ++line)
        text += line % 5000 == 0 ? "m" + std::to_string(line) + "\n" : "int v" + std::to_string(line) + ";\n";
    return text + lines({"#if 0", "m1", "#else", "m2", "#endif", "#ifndef NOT_DEFINED", "m3", "#endif"});
}

// Every level is true and shows its own mark. The #if 0 in the middle is one level deeper than
// `depth`, so m0 would show if the state of the deepest group were lost.
std::string nestedIfs(std::uint32_t depth) {
    std::string text;
    for (std::uint32_t level = 1; level <= depth; ++level)
        text += "#if " + std::to_string(level) + " > 0\nm" + std::to_string(level) + "\n";
    text += "#if 0\nm0\n#endif\n";
    for (std::uint32_t level = 1; level <= depth; ++level)
        text += "#endif\n";
    return text;
}

// Each group takes four lines, so 12000 groups make 48000 lines. That stays below the 65535 tried
// for the lines of a file, and the number of groups is what is tested.
std::string excludedGroups(std::uint32_t groups) {
    std::string text;
    for (std::uint32_t group = 1; group <= groups; ++group)
        text += "#if 0\nint hidden" + std::to_string(group) + ";\n#endif\nm" + std::to_string(group) + "\n";
    return text;
}

// Each mark depends on the guard macro of its own header, so a header that was not read is missing
// from the set by its number.
Tree distinctHeaders(std::uint32_t count) {
    Tree tree;
    for (std::uint32_t n = 1; n <= count; ++n) {
        const std::string name = "h" + std::to_string(n) + ".h";
        tree.main += "#include \"" + name + "\"\n";
        tree.headers.push_back({name, "#ifndef H" + std::to_string(n) + "\n#define H" + std::to_string(n) + "\n#endif\n"});
    }
    // Every header once more, its guard now defined.
    for (std::uint32_t n = 1; n <= count; ++n)
        tree.main += "#ifdef H" + std::to_string(n) + "\nm" + std::to_string(n) + "\n#endif\n";
    return tree;
}

// The #if proves that the last definition was kept with its value, as in D40000 == 40000. Removing
// D1 then shows that the first one can still be found among all the others, and m2 must stay
// hidden.
std::string directiveLines(std::uint32_t count) {
    std::string text;
    for (std::uint32_t n = 1; n <= count; ++n)
        text += "#define D" + std::to_string(n) + " " + std::to_string(n) + "\n";
    const std::string last = std::to_string(count);
    return text + lines({"#if D" + last + " == " + last, "m1", "#endif", "#undef D1", "#ifdef D1", "m2", "#endif"});
}

TEST_F(LimitsAsGcc, SizesAtAndPastTheOldLimits) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    struct SizeCase {
        const char* shape;
        std::uint32_t atLimit;
        std::uint32_t past;
        std::function<Tree(std::uint32_t)> tree;
    };
    const std::vector<SizeCase> cases = {
        {"lines of the file", 65535, 300000, [](std::uint32_t n) { return Tree{fileOfLines(n), {}}; }},
        {"lines of a header", 65535, 70000, [](std::uint32_t n) { return throughHeader("big.h", fileOfLines(n)); }},
        {"#if depth", 64, 300, [](std::uint32_t n) { return Tree{nestedIfs(n), {}}; }},
        {"excluded groups", 10900, 12000, [](std::uint32_t n) { return Tree{excludedGroups(n), {}}; }},
        {"distinct headers", 8188, 10000, distinctHeaders},
        {"directive lines", 32700, 40000, [](std::uint32_t n) { return Tree{directiveLines(n), {}}; }},
    };
    // Each tree is built just before its run, so the large texts do not all sit in memory
    // together.
    for (const SizeCase& c : cases)
        for (const std::uint32_t size : {c.atLimit, c.past})
            expectGccMarks(std::string(c.shape) + " " + std::to_string(size), c.tree(size));
}

TEST_F(LimitsAsGcc, LineEndsAndFileEndsAsGccReadsThem) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    struct EndCase {
        const char* name;
        std::string text;
        const char* note;
    };
    const std::string groups = "#if 1\nm1\n#else\nm2\n#endif\n#define TWO \\\n 2\n#if TWO == 2\nm3\n#endif\n";
    // The '\n' after the backslash in TWO is replaced as well, so m3 shows only if the splice
    // works with that line end too.
    auto withEnds = [&groups](const std::string& end) {
        std::string text;
        for (const char c : groups)
            text += c == '\n' ? end : std::string(1, c);
        return text;
    };
    // The NUL text is given with its length of 60, because a std::string made from the bare
    // literal would end at the first NUL. It is also the one case with a note: its run must put up
    // exactly one box, the others none.
    const std::vector<EndCase> cases = {
        {"CR alone", withEnds("\r"), ""},
        {"CR LF", withEnds("\r\n"), ""},
        {"CR alone without the last", withEnds("\r").substr(0, withEnds("\r").size() - 1), ""},
        {"mixed", "#if 1\rm1\n#endif\r\n#if 0\rm2\r#else\nm3\r\n#endif\r", ""},
        {"a backslash at the end", groups + "#define LAST 1 \\", ""},
        {"a backslash and a line end at the end", groups + "int last; \\\n", ""},
        {"a line comment continued at the end", groups + "int last; // \\\n", ""},
        {"NUL bytes", std::string("m1\n#if 0\nm2\n#endif\0m3\n#ifdef Z\0\nm4\n#endif\n#if 1 \0\nm5\n#endif\n", 60),
         "contains NUL bytes"},
    };
    for (const EndCase& c : cases)
        expectGccMarks(c.name, Tree{c.text, {}}, c.note);
}

} // namespace
} // namespace znl
