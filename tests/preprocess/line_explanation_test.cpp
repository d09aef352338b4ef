// What a run keeps to explain a line: the number each condition came to (in full mode the one gcc
// computes), and one record per group directive of the document's own file, whatever it includes.
#include "gcc_reference.h"
#include "platform/core/memory.h"
#include "preprocess/group_log.h"
#include "preprocess/line_explanation.h"
#include "processing_fixture.h"

#include <cinttypes>

namespace znl {
namespace {

using testing::joinLines;

// Processes small sources and compares what the group log recorded with answers from elsewhere:
// gcc's own preprocessor, literal numbers, or literal explanation text. A test changes the
// settings first, because startRun builds the context and the include search from them, then
// processes a file it has written and reads file->groupLog. The log is read directly, or through
// explainLine together with the run's symbol table. values() keeps the order of the records, so a
// test can index it by directive. The later tests take the macro names back out of an explanation
// to see which ones it describes.
class LineExplanations : public testing::ProcessingTest {
protected:
    /// The value text of each recorded condition, "-" for a record without one.
    std::vector<std::string> values() {
        std::vector<std::string> texts;
        for (const GroupRecord& record : file->groupLog->records()) {
            // A record without a value and one whose condition was not evaluated both give a dash,
            // so the result keeps one entry per record and its indexes stay in step with the
            // directives.
            if (!record.value || !record.value->evaluated) {
                texts.emplace_back("-");
                continue;
            }
            char text[32];
            // The bits are stored unsigned and the flag says how to read them. The u suffix keeps
            // an unsigned value unsigned when the text is pasted into a condition for gcc: (0u -
            // 1) / 2 gives 9223372036854775807u, -7 / 2 gives -3.
            if (record.value->isUnsigned)
                std::snprintf(text, sizeof text, "%" PRIuMAX "u", record.value->bits);
            else
                std::snprintf(text, sizeof text, "%" PRIdMAX, static_cast<std::intmax_t>(record.value->bits));
            texts.emplace_back(text);
        }
        return texts;
    }
};

TEST_F(LineExplanations, FullModeValuesAreTheNumbersGccComputes) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    // These are picked so that narrower or purely signed arithmetic would give another number:
    // 0x7fffffff + 1 is 2147483648 and does not wrap, and -1 < 0u is 0 because -1 is converted to
    // unsigned first.
    const char* conditions[] = {
        "(0u - 1) / 2", "-7 / 2", "0x7fffffff + 1", "(1LL << 40) + HALF", "'\\xff'", "-1 < 0u", "HALF * 2 - 1",
    };
    std::string text = "#define HALF (3 / 2)\n";
    for (const char* condition : conditions)
        text += std::string("#if ") + condition + "\n#endif\n";
    settings.expressionMode = ExpressionMode::Full;
    startRun();
    ASSERT_EQ(process(write("values.c", text)), 0);
    const std::vector<std::string> ours = values();
    // The #define adds no record and each condition adds two, its #if and its #endif, so the value
    // of condition k is at index 2 * k.
    ASSERT_EQ(ours.size(), 2 * std::size(conditions));

    // gcc keeps marker k when condition k equals the value we recorded for it.
    std::string check = "#define HALF (3 / 2)\n";
    // For -7 / 2 this writes "#if (-7 / 2) == -3" around the marker equal1. The parentheses keep
    // the condition one operand of the comparison whatever operators it contains.
    for (std::size_t k = 0; k < std::size(conditions); ++k)
        check += "#if (" + std::string(conditions[k]) + ") == " + ours[2 * k] + "\nequal" + std::to_string(k) + "\n#endif\n";
    const testing::GccAnswer answer = testing::runGcc(write("check.c", check), false);
    // A condition gcc rejects would lose its marker too, so errors are ruled out first; a missing
    // marker then means a different value.
    ASSERT_TRUE(answer.errorLines.empty()) << answer.messages;
    for (std::size_t k = 0; k < std::size(conditions); ++k)
        EXPECT_TRUE(answer.printed("equal" + std::to_string(k))) << conditions[k] << " recorded as " << ours[2 * k];
}

TEST_F(LineExplanations, ClassicValuesAre32BitSigned) {
    startRun();
    // BIG + 1 wraps to -2147483648, which is not zero, so the #if is taken and the #elif is passed
    // over. BIG is defined, so the #ifndef records 0.
    ASSERT_EQ(process(write("values.c", joinLines({"#define BIG 0x7fffffff", "#if BIG + 1", "#elif -7 / 2", "#endif",
                                                    "#ifndef BIG", "#else", "#endif"}))),
              0);
    EXPECT_EQ(values(), (std::vector<std::string>{"-2147483648", "-", "-", "0", "-", "-"}))
        << "the #elif after a taken branch and #else are not evaluated";
}

TEST_F(LineExplanations, OneRecordPerGroupDirectiveOfTheFileItself) {
    std::string header;
    for (int i = 0; i < 50; ++i)
        header += "#ifdef H" + std::to_string(i) + "\nint h;\n#else\nint g;\n#endif\n";
    write("many.h", header);
    std::string text = "#include \"many.h\"\n#if 1\n#include \"many.h\"\n#elif 2\n#else\n#endif\n";
    for (int i = 0; i < 200; ++i)
        text += "int x;\n";
    // With this last group the file has six directives of its own that count: #if, #elif, #else
    // and #endif, then #ifdef and #endif.
    text += "#ifdef H1\n#endif\n";
    settings.workingDirectory = dir.path();
    startRun();
    ASSERT_EQ(process(write("main.c", text)), 0);
    EXPECT_EQ(file->groupLog->records().size(), 6u) << "the header's 200 directives and the text lines add nothing";
    const std::optional<LineExplanation> explanation =
        explainLine(*file->groupLog, table.get(), file->fullPathName(), 3, false);
    ASSERT_TRUE(explanation);
    EXPECT_EQ(explanation->text, "Line 3 is shown: it lies in 1 conditional group, innermost first.\n"
                                 "  line 2: #if 1\n"
                                 "      evaluated to 1: taken\n");
}

TEST_F(LineExplanations, AFullModeExplanationIsWholeOrOutOfMemory) {
    settings.expressionMode = ExpressionMode::Full;
    startRun();
    ASSERT_EQ(process(write("main.c", joinLines({"#define TWICE(x) ((x) + (x))", "#define LIMIT TWICE(1000)",
                                                 "#if LIMIT > 1999 && defined(TWICE)", "x", "#endif"}))),
              0);
    // Made before any request is refused, this is the text every later attempt is held against.
    // LIMIT expands through TWICE(1000) to 2000.
    const std::optional<LineExplanation> whole = explainLine(*file->groupLog, table.get(), file->fullPathName(), 4, false);
    ASSERT_TRUE(whole);
    ASSERT_NE(whole->text.find("value 2000"), std::string::npos) << whole->text;
    unsigned long failed = 0;
    // Pass n refuses the nth allocation request. When an explanation finishes with fewer than n
    // attempts, every request it makes has had its turn and the loop ends.
    for (unsigned long request = 1;; ++request) {
        allocation_faults::Scope faults;
        allocation_faults::failRequest(request);
        const std::optional<LineExplanation> explanation =
            explainLine(*file->groupLog, table.get(), file->fullPathName(), 4, false);
        if (allocation_faults::attempts() < request)
            break;
        // Without its full mode the value would come out the classic way, or not at all.
        if (explanation) {
            EXPECT_EQ(explanation->text, whole->text) << request;
        } else {
            ++failed;
        }
    }
    // Without a lower bound the test would also pass if no request were ever refused.
    EXPECT_GT(failed, 3u) << "the full mode, the macro cache and the tokens come from the project's allocator";
}

} // namespace
} // namespace znl

namespace znl {
namespace {

/// The names an explanation describes, in its order ("NAME: facts" and "NAME(params): facts").
std::vector<std::string> describedNames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t at = 0;
    // A line counts only when a newline ends it; text after the last newline is not looked at.
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        if (line.rfind("      ", 0) != 0 || line.size() < 7 || !(std::isalpha(static_cast<unsigned char>(line[6])) || line[6] == '_'))
            continue;
        const std::size_t nameEnd = line.find_first_of(":( ", 6);
        const std::string name = line.substr(6, nameEnd - 6);
        // Sentences share the indentation of the names: "evaluated to 1: taken" yields the word
        // evaluated, which is dropped here. A test macro with one of these names would be lost as
        // well.
        if (name != "evaluated" && name != "taken" && name != "not" && name != "could" && name != "ends")
            names.push_back(name);
    }
    return names;
}

using FullModeExplanations = testing::ProcessingTest;

TEST_F(FullModeExplanations, TheMacrosNamedAreTheOnesTheExpansionRead) {
    struct Case {
        const char* condition;
        std::vector<std::string> names;
    };
    // The lists are compared in order and in full, so a macro described without having been read
    // fails the case. NOTHING and LATER have no definition and are still expected, because the
    // condition asked about them.
    const std::vector<Case> cases = {
        // glibc's stdio.h: the argument is pasted, never expanded; the pasted name decides.
        {"#if !__GLIBC_USE (DEPRECATED_SCANF)", {"__GLIBC_USE", "__GLIBC_USE_DEPRECATED_SCANF"}},
        {"#if VERSION >= 3", {"VERSION", "MAJOR"}},
        {"#if defined(FEATURE) && !defined NOTHING", {"FEATURE", "NOTHING"}},
        {"#if __has_include(<never_there.h>) || LATER", {"LATER"}},
        {"#ifdef FEATURE", {"FEATURE"}},
        {"#ifndef NOTHING", {"NOTHING"}},
        {"#if APPLY(ID, MAJOR)", {"APPLY", "ID", "MAJOR"}},
    };
    std::string text = joinLines({"#define __GLIBC_USE(F) __GLIBC_USE_ ## F", "#define __GLIBC_USE_DEPRECATED_SCANF 0",
                                  "#define DEPRECATED_SCANF never_read", "#define MAJOR 2", "#define VERSION MAJOR",
                                  "#define FEATURE", "#define ID(x) x", "#define APPLY(f, x) f(x)"});
    const std::uint32_t first = 9;
    for (const Case& c : cases)
        text += std::string(c.condition) + "\nline\n#endif\n";
    settings.expressionMode = ExpressionMode::Full;
    startRun();
    const std::string path = write("names.c", text);
    ASSERT_EQ(process(path), 0);
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].condition);
        const auto line = static_cast<std::uint32_t>(first + 3 * n + 1);
        // Whether the line is shown does not matter: VERSION >= 3 is false with MAJOR 2, and its
        // hidden line is explained too.
        const std::optional<LineExplanation> explanation = explainLine(*file->groupLog, table.get(), path, line, false);
        ASSERT_TRUE(explanation);
        EXPECT_EQ(describedNames(explanation->text), cases[n].names) << explanation->text;
    }
}

TEST_F(FullModeExplanations, ElifdefNamesItsMacro) {
    settings.expressionMode = ExpressionMode::Full;
    startRun();
    const std::string path = write("elifdef.c", joinLines({"#define LATER", "#if 0", "#elifdef LATER", "line", "#endif"}));
    ASSERT_EQ(process(path), 0);
    EXPECT_EQ(testing::lineStates(*file).substr(2, 3), ".I.");
    const std::optional<LineExplanation> explanation = explainLine(*file->groupLog, table.get(), path, 4, false);
    ASSERT_TRUE(explanation);
    EXPECT_EQ(describedNames(explanation->text), (std::vector<std::string>{"LATER"})) << explanation->text;
}

} // namespace
} // namespace znl
