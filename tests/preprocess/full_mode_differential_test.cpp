// Full mode against gcc: the random cases of the conditional differential test, grown with
// function-like macros, pasting, every operator and included files (a guarded one among them);
// the markers full mode keeps must be the markers `gcc -E -P` prints.
#include "conditional_generator.h"
#include "preprocess/run_settings.h"
#include "processing_fixture.h"
#include "tests/preprocess/gcc_reference.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace znl {
namespace {

// Writes C and C++ sources, runs each through full mode and through gcc, and compares the numbered
// marker words that survive on both sides. FullModeGenerator supplies the random sources: it
// overrides hooks of ConditionalGenerator, and the text it appends calls the macros of kHelpers
// and includes headers that the test must have written beforehand. markersIn() reduces either
// side's lines to a set of numbers, so spacing, order and repetition play no part in the
// comparison. The handwritten cases go through keptAsGccKeepsThem(), which also returns gcc's
// markers for a check against a literal set.
constexpr unsigned kCasesPerFile = 400;
constexpr unsigned kFiles = 4;
// File n is generated from kSeed + n, so the four files use consecutive seeds.
constexpr std::uint32_t kSeed = 20261223;
// The generator picks header names below this bound and the test writes that many files, h0.h to
// h3.h. Both must use the same constant, or gcc stops at an include it cannot find.
constexpr unsigned kHeaders = 4;

/// Defined once at the top of every file; the cases call them.
const char kHelpers[] = "#define ADD(a, b) ((a) + (b))\n"
                        "#define SEL(c, t, f) ((c) ? (t) : (f))\n"
                        "#define CAT(a, b) a ## b\n"
                        "#define HAS_F0 defined(F0)\n"
                        "#define HAS_F1 defined F1\n"
                        "#define HAS_F2 defined(F2)\n"
                        "#define LIST(...) (__VA_ARGS__)\n"
                        "#define TWICE(x) ((x) * 2)\n"
                        "#define APPLY(f, x) f(x)\n";

// Adds to the base generator by overriding its virtual hooks: each override either produces
// something of its own or falls back to the base version. It carries one piece of state, the count
// of macro arguments being built, which primary() and expression() consult before they let a
// `defined` through.
class FullModeGenerator : public testing::ConditionalGenerator {
public:
    using ConditionalGenerator::ConditionalGenerator;

protected:
    // Inside an argument, a base result that begins with `defined` is swapped for a literal.
    // `rfind("defined", 0) == 0` looks at position 0 only, so it is a test for a prefix.
    std::string primary() override {
        std::string text = ConditionalGenerator::primary();
        return inArguments_ && text.rfind("defined", 0) == 0 ? std::to_string(below(limits_.maxLiteral + 1)) : text;
    }

    // Of the hundred picks, six include a header that redefines one Q macro, four include
    // guarded.h, two undefine its guard, and 88 go to the base class. The `#undef GUARD_H` matters
    // for the guarded header: after it, the next include must define F0 again rather than be
    // skipped.
    void statement(std::string& text, unsigned depth, unsigned& nextMarker) override {
        const unsigned pick = below(100);
        if (pick < 6)
            text += "#include \"h" + std::to_string(below(kHeaders)) + ".h\"\n";
        else if (pick < 10)
            text += "#include \"guarded.h\"\n";
        else if (pick < 12)
            text += "#undef GUARD_H\n";
        else
            ConditionalGenerator::statement(text, depth, nextMarker);
    }

    // gcc's default reads `#elifdef` and `#elifndef` too.
    std::string elifLine() override {
        if (!chance(30))
            return ConditionalGenerator::elifLine();
        // Value names and flag names both occur here, since `#elifdef` asks only whether a name is
        // defined and not what it expands to.
        const std::string name = chance(50) ? valueName(below(limits_.valueNames)) : flagName(below(limits_.flagNames));
        return (chance(50) ? "#elifdef " : "#elifndef ") + name;
    }

    // Builds a condition recursively. Each nested call gets depth - 1 and depth 0 goes straight to
    // the base class, which bounds the nesting added here. Operands are put in parentheses because
    // sub() may return a bare operator expression such as `(1) < 3u`, which would otherwise
    // regroup with its neighbours.
    std::string expression(unsigned depth) override {
        if (depth == 0 || chance(55))
            return ConditionalGenerator::expression(depth);
        // An argument is expanded before it is substituted, so a `defined Q1` there would read
        // `defined (1)`, which compilers refuse: arguments hold no `defined`.
        auto sub = [&] {
            // A counter rather than a flag, because sub() nests: in `ADD(SEL(1, 2, 3), 4)` the
            // inner calls return while the outer argument is still being built, and a flag would
            // already be cleared there.
            ++inArguments_;
            std::string text = expression(depth - 1);
            --inArguments_;
            return text;
        };
        // The bound covers cases 0 to 14 plus the default for 15. A new case needs a higher bound
        // as well, or it takes the default's place.
        switch (below(16)) {
        case 0: return "ADD(" + sub() + ", " + sub() + ")";
        case 1: return "SEL(" + sub() + ", " + sub() + ", " + sub() + ")";
        // Operands of `##` are pasted unexpanded and the result is scanned again: `CAT(Q, 2)`
        // becomes `Q2`, which is `(11)` once h2.h has been included.
        case 2: return "CAT(Q, " + std::to_string(below(limits_.valueNames)) + ")";
        case 3: // `defined` made by an expansion, which an argument must not hold either
            // below(3) must match the HAS_F0 to HAS_F2 macros of kHelpers; a name without a
            // definition there would read as plain 0 and test nothing.
            return inArguments_ ? valueName(below(limits_.valueNames)) : "HAS_F" + std::to_string(below(3));
        // `LIST(3, 0)` expands to `(3, 0)`, a comma expression whose value is its last operand,
        // here 0.
        case 4: return "LIST(" + sub() + ", " + sub() + ")";
        // TWICE without a parenthesis after it is left alone as an argument; only the rescan of
        // `f(x)` turns `APPLY(TWICE, 3)` into `TWICE(3)` and then `((3) * 2)`.
        case 5: return "APPLY(TWICE, " + sub() + ")";
        // `| 1` makes the divisor odd and so never zero: 0 becomes 1 and 4 becomes 5. A zero
        // divisor would be an error in gcc and would spoil the whole file. The division below
        // relies on the same trick.
        case 6: return "(" + sub() + ") % ((" + sub() + ") | 1)";
        case 7: return "(" + sub() + ") / ((" + sub() + ") | 1)";
        // `& 7` holds the shift count between 0 and 7 even for a negative operand, as -1 & 7 is 7.
        // Both shift cases thus stay clear of negative and oversized counts.
        case 8: return "(" + sub() + ") << ((" + sub() + ") & 7)";
        case 9: return "(" + sub() + ") >> ((" + sub() + ") & 7)";
        case 10: return "(" + sub() + ") & (" + sub() + ")";
        case 11: return "(" + sub() + ") | (" + sub() + ")";
        case 12: return "(" + sub() + ") ^ ~(" + sub() + ")";
        case 13: return "(" + sub() + ") ? (" + sub() + ") : (" + sub() + ")";
        // The `u` suffix makes the comparison unsigned: with -1 on the left, `(-1) < 9u` is false,
        // because -1 converts to the largest unsigned value.
        case 14: return "(" + sub() + ") < " + std::to_string(below(10)) + "u";
        // Also an unsigned comparison: for an operand of 5, -5 converts to a huge value and the
        // result is true, where a signed comparison would give false. For 0 it is false.
        default: return "-(" + sub() + ") > 0u";
        }
    }

private:
    // How many sub() calls are open at the moment; zero means the text being built is outside
    // every argument.
    unsigned inArguments_ = 0;
};

// One source under construction. appendCase() takes both members by reference and extends them, so
// the cases of a file share one sequence of marker numbers.
struct GeneratedFile {
    std::string text;
    // The next unused number and, once generation is over, the count: the markers are then 0 to
    // markers - 1, the range the comparison loop walks.
    unsigned markers = 0;
};

// Words are split at blanks and count only if they begin with `m`; strtoul stops at the first
// character that is no digit, so `m3;` gives 3. A marker glued to other text, as in `"(m7`, is
// passed over, and a word such as `main` would read as marker 0, so test sources should avoid such
// words.
std::set<unsigned> markersIn(const std::vector<std::string>& lines) {
    std::set<unsigned> markers;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        for (std::string word; words >> word;)
            if (word.size() > 1 && word[0] == 'm')
                markers.insert(static_cast<unsigned>(std::strtoul(word.c_str() + 1, nullptr, 10)));
    }
    return markers;
}

/// The texts of the lines a run left included, as gcc -E -P prints the lines it keeps.
std::vector<std::string> includedLines(SOURCE_FILE& file) {
    std::vector<std::string> lines;
    const std::string states = testing::lineStates(file);
    for (std::uint32_t line = 1; line <= states.size(); ++line)
        if (states[line - 1u] == 'I')
            lines.emplace_back(file.realLineText(line));
    return lines;
}

class FullModeDifferential : public testing::ProcessingTest {
protected:
    /// Reads `path` in full mode, as C or C++, and expects the markers gcc keeps; gcc's markers,
    /// so that a case can also say which they are.
    std::set<unsigned> keptAsGccKeepsThem(const std::string& path, bool cplusplus = false) {
        // The mode and the language are set before startRun(), and process() comes after it; keep
        // this order when adding a setting.
        settings.expressionMode = ExpressionMode::Full;
        settings.cplusplus = cplusplus;
        startRun();
        EXPECT_EQ(process(path), 0);
        // No message box may have come up: full mode asks when it cannot evaluate a condition, so
        // an empty list means that it read each one by itself.
        EXPECT_TRUE(takeTexts().empty());
        const testing::GccAnswer answer = testing::runGcc(path, cplusplus);
        // If gcc rejects the source, its output is no reference. ASSERT macros cannot be used
        // here, because they return without a value and this method returns a set.
        EXPECT_TRUE(answer.errorLines.empty()) << answer.messages;
        EXPECT_EQ(markersIn(includedLines(*file)), markersIn(answer.lines));
        // Agreement alone would also hold if both sides kept nothing, so the callers compare this
        // result with the markers they expect.
        return markersIn(answer.lines);
    }
};
using testing::joinLines;

TEST_F(FullModeDifferential, FullModeKeepsTheLinesGccKeeps) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    // h0.h to h3.h set Q0 to Q3 to (1), (6), (11) and (16). The `#undef` comes first because
    // redefining a macro with a different body draws a complaint from gcc.
    for (unsigned i = 0; i < kHeaders; ++i)
        write("h" + std::to_string(i) + ".h", "#undef Q" + std::to_string(i) + "\n#define Q" + std::to_string(i) +
                                                  " (" + std::to_string(i * 5 + 1) + ")\n");
    // While GUARD_H is defined, including it again must change nothing, F0 included.
    write("guarded.h", "#ifndef GUARD_H\n#define GUARD_H\n#define F0\n#endif\n");
    settings.expressionMode = ExpressionMode::Full;
    // Replaces the starting seed. To replay a failure, set the variable to the seed shown in the
    // trace: a failure at n = 2 under "seed 20261225" then comes up at n = 0. Text that is not a
    // number gives seed 0.
    const char* chosen = std::getenv("ZNL_DIFFERENTIAL_SEED");
    const std::uint32_t seed = chosen ? static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10)) : kSeed;
    for (unsigned n = 0; n < kFiles; ++n) {
        SCOPED_TRACE("seed " + std::to_string(seed + n));
        GeneratedFile generated;
        // The helpers must come first, since a case may call them from its first condition on.
        generated.text = kHelpers;
        FullModeGenerator generator(seed + n);
        for (unsigned i = 0; i < kCasesPerFile; ++i)
            generator.appendCase(generated.text, generated.markers);
        const std::string path = write("case" + std::to_string(n) + ".c", generated.text);
        // A fresh run for each file, as gcc too reads each one on its own.
        startRun();
        ASSERT_EQ(process(path, kProcessUserIncludes), 0);
        EXPECT_TRUE(takeTexts().empty());

        const testing::GccAnswer answer = testing::runGcc(path, false);
        ASSERT_TRUE(answer.errorLines.empty()) << answer.messages;
        const std::set<unsigned> ours = markersIn(includedLines(*file));
        const std::set<unsigned> reference = markersIn(answer.lines);
        // Walks the markers one by one instead of comparing the sets, so that the failure names
        // the first marker that differs and which side kept it. FAIL() leaves the test, so later
        // files are not tried.
        for (unsigned marker = 0; marker < generated.markers; ++marker) {
            if (ours.count(marker) != reference.count(marker)) {
                FAIL() << "m" << marker << " is " << (reference.count(marker) ? "kept by gcc only" : "kept by full mode only");
            }
        }
        // Guards against a generator that has drifted into trivial conditions: of 1000 markers,
        // more than 100 and fewer than 900 must be kept, or agreement would prove little.
        EXPECT_GT(reference.size(), generated.markers / 10);
        EXPECT_LT(reference.size(), generated.markers * 9 / 10);
    }
}

// m1, m2 and m8 count although they stand inside raw strings, because those lines are kept as
// text; m0, m7, m11 and m12 are glued to a quote or parenthesis and are not seen as markers. In
// the `#if 0` group, the `#endif` inside the raw string must not close the group, or m5 would
// appear. With the delimiter `x`, the `)"` before m8 does not end the string.
TEST_F(FullModeDifferential, CppRawStringsSpanLinesAsGppReadsThem) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    // The lines inside a raw string are neither directives nor comments, in a skipped group too;
    // a backslash at the end of one splices nothing. Markers outside raw strings are identifiers.
    const std::string path = write("raw.cpp", joinLines({
                                                  "const char* a = R\"(m0",
                                                  "#define INSIDE m1",
                                                  "/* m2",
                                                  ")\"; int m3;",
                                                  "#ifdef INSIDE",
                                                  "int m4;",
                                                  "#endif",
                                                  "#if 0",
                                                  "const char* c = R\"(",
                                                  "#endif",
                                                  ")\"; int m5;",
                                                  "#endif",
                                                  "int m6;",
                                                  "const char* d = u8R\"x(m7 \\",
                                                  "#define SPLICE )\" m8",
                                                  ")x\"; int m9;",
                                                  "#ifdef SPLICE",
                                                  "int m10;",
                                                  "#endif",
                                                  "auto e = LR\"--(a\"b\\)--\"; auto f = uR\"(m11",
                                                  ")\"; auto g = UR\"(m12)\"; /* R\"( */ int m13;",
                                                  "#if 1 // R\"(",
                                                  "int m14;",
                                                  "#endif",
                                              }));
    // The words among the markers: m4, m5 and m10 stand in groups that are skipped.
    EXPECT_EQ(keptAsGccKeepsThem(path, true), (std::set<unsigned>{1, 2, 3, 6, 8, 9, 13, 14}));
}

// The first four lines join into `#define VALUE 12`. Later splices form `>=` and `&&` from halves
// on two lines, and `#el` with `se` becomes the `#else` that lets m5 through.
TEST_F(FullModeDifferential, SplicedLinesJoinNamesAsGccJoinsThem) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    // A backslash-newline goes before anything else is read: inside a directive's name, a macro's
    // name, a number, an operator; the blanks that start the next line stay.
    const std::string path = write("spliced.c", joinLines({
                                                    "#def\\",
                                                    "ine VAL\\",
                                                    "UE 1\\",
                                                    "2",
                                                    "#if VALUE == 12",
                                                    "int m1;",
                                                    "#endif",
                                                    "# \\",
                                                    "  ifdef VALUE",
                                                    "int m2;",
                                                    "#endif",
                                                    "#if VALUE >\\",
                                                    "= 12 &\\",
                                                    "& 1",
                                                    "int m3;",
                                                    "#endif",
                                                    "#if VALUE \\",
                                                    "   == 1\\",
                                                    "2",
                                                    "int m4;",
                                                    "#endif",
                                                    "#if 0",
                                                    "#el\\",
                                                    "se",
                                                    "int m5;",
                                                    "#endif",
                                                }));
    // Every marker is expected, so a splice read wrongly shows as a missing one: with VALUE taken
    // as 1, for example, m1 would be lost.
    EXPECT_EQ(keptAsGccKeepsThem(path), (std::set<unsigned>{1, 2, 3, 4, 5}));
}

// Follows A through its pushes: 1 is saved, 2 is live for m1, and the pop brings 1 back for m2.
// NONE is pushed while undefined, so popping it undefines it again. pushing.h saves 1 and sets 20;
// of the two pops after it, the first restores 1 and the second finds nothing saved and leaves A
// as it is.
TEST_F(FullModeDifferential, PushedMacrosTheCounterAndAssertionsAsGccKeepsThem) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    // Markers are identifiers, so that a marker in text and a marker in a condition read alike.
    write("pushing.h", joinLines({"#pragma push_macro(\"A\")", "#undef A", "#define A 20"}));
    // `__COUNTER__` steps at each expansion, in conditions and in text alike: 0 and 1 for m8, 2 in
    // `counted`, 3 for m9. The skipped group neither advances it nor pops A, so m10 sees 4 and 1.
    const std::string path = write("pushed.c", joinLines({
                                                   "#define A 1",
                                                   "#pragma push_macro(\"A\")",
                                                   "#undef A",
                                                   "#define A 2",
                                                   "#if A == 2",
                                                   "int m1;",
                                                   "#endif",
                                                   "#pragma pop_macro(\"A\")",
                                                   "#if A == 1",
                                                   "int m2;",
                                                   "#endif",
                                                   "#pragma push_macro(\"NONE\")",
                                                   "#define NONE 3",
                                                   "_Pragma(\"pop_macro(\\\"NONE\\\")\") int m3;",
                                                   "#ifndef NONE",
                                                   "int m4;",
                                                   "#endif",
                                                   "#include \"pushing.h\"",
                                                   "#if A == 20",
                                                   "int m5;",
                                                   "#endif",
                                                   "#pragma pop_macro(\"A\")",
                                                   "#pragma pop_macro(\"A\")",
                                                   "#if A == 1",
                                                   "int m6;",
                                                   "#endif",
                                                   "#define F(x) (x * 2)",
                                                   "#pragma push_macro(\"F\")",
                                                   "#undef F",
                                                   "#pragma pop_macro(\"F\")",
                                                   "#if F(3) == 6",
                                                   "int m7;",
                                                   "#endif",
                                                   "#if __COUNTER__ == 0 && __COUNTER__ == 1",
                                                   "int m8;",
                                                   "#endif",
                                                   "int counted[__COUNTER__];",
                                                   "#if __COUNTER__ == 3",
                                                   "int m9;",
                                                   "#endif",
                                                   "#if 0",
                                                   "int skipped[__COUNTER__];",
                                                   "#pragma pop_macro(\"A\")",
                                                   "#endif",
                                                   "#if __COUNTER__ == 4 && A == 1",
                                                   "int m10;",
                                                   "#endif",
                                                   "#assert pair(one two)",
                                                   "#assert pair(three)",
                                                   "#if #pair(one   two) && #pair(three) && #pair && !#pair(one)",
                                                   "int m11;",
                                                   "#endif",
                                                   "#unassert pair(three)",
                                                   "#if #pair(three) || !#pair",
                                                   "int m12;",
                                                   "#endif",
                                                   "#unassert pair",
                                                   "#if !#pair",
                                                   "int m13;",
                                                   "#endif",
                                               }));
    // m12 is absent because `pair(one two)` is still asserted after `pair(three)` is withdrawn;
    // only the `#unassert pair` without an answer removes the rest, which m13 shows.
    EXPECT_EQ(keptAsGccKeepsThem(path), (std::set<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}));
}

} // namespace
} // namespace znl
