// Full-mode conditions checked against gcc: every row is evaluated here and by `gcc -E` on the same
// line, and both must agree on whether it is an error, on its truth, on its value and on its sign.
#include "preprocess/full_condition.h"
#include "tests/preprocess/gcc_reference.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace znl {
namespace {

// Checks the full-mode evaluator against gcc without writing down expected values. Each table of
// conditions is evaluated here while one source file is built from the same rows; gcc then
// preprocesses that file, and its error lines and surviving markers are compared with our results
// row by row. Because errors are matched by line number, the count kept while writing must agree
// with the file. The tests after the tables work without gcc and cover what it cannot answer: the
// expansion budget, very deep nesting and the questions put to the host compiler.
struct ConditionTable {
    const char* name;
    // Sets the language on both sides, in our options and in the gcc run, so the two cannot
    // differ.
    bool cplusplus;
    /// `#define` lines in force for every row.
    const char* defines;
    std::vector<const char*> conditions;
};

/// Answers `__has_include` from the files of a directory, as gcc finds them with `-I` there (and
/// quoted ones beside the including file first).
class DirectoryQuestions : public ConditionQuestions {
public:
    DirectoryQuestions(std::string besideFile, std::string includeDirectory)
        : beside_(std::move(besideFile)), include_(std::move(includeDirectory)) {}
    // A quoted name is looked for beside the file first and then in the include directory; an
    // angled one skips the first step.
    bool hasInclude(std::string_view name, bool angled, bool) override {
        return (!angled && std::filesystem::exists(beside_ + "/" + std::string(name))) ||
               std::filesystem::exists(include_ + "/" + std::string(name));
    }
    std::intmax_t has(HasQuestion, std::string_view) override { return 0; }

private:
    std::string beside_, include_;
};

/// Our value of a condition as a literal gcc reads back with the same value and type.
std::string asLiteral(const FullConditionResult& result) {
    // The suffix keeps the type: all 64 bits set give `18446744073709551615u`, which gcc reads as
    // unsigned.
    if (result.isUnsigned)
        return std::to_string(result.bits) + "u";
    // The lowest value has no literal of its own: the minus would apply to 9223372036854775808,
    // which does not fit the signed type. It is therefore built from the lowest value but one.
    if (result.signedValue() == INTMAX_MIN)
        return "(-9223372036854775807 - 1)";
    return "(" + std::to_string(result.signedValue()) + ")";
}

void compareWithGcc(const ConditionTable& table, const std::string& includeDirectory = {},
                    ConditionQuestions* questions = nullptr) {
    // GTEST_SKIP returns from this helper only, not from the test that called it, so a caller must
    // not rely on anything after the call.
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    SCOPED_TRACE(table.name);
    testing::TempDir directory;
    FullConditionOptions options;
    options.language.cplusplus = table.cplusplus;
    options.questions = questions;
    MacroTable macros;
    std::ostringstream file;
    unsigned line = 0;
    std::istringstream defines(table.defines);
    for (std::string define; std::getline(defines, define);) {
        file << define << "\n";
        ++line;
        // Our macro table takes the text after the eight characters of `#define `, while gcc reads
        // the whole line from the file.
        if (define.rfind("#define ", 0) == 0) {
            std::string error;
            EXPECT_TRUE(macros.define(define.substr(8), &error, options.language)) << define << ": " << error;
        }
    }
    std::vector<FullConditionResult> ours;
    std::vector<unsigned> conditionLines;
    for (std::size_t i = 0; i < table.conditions.size(); ++i) {
        const std::string condition = table.conditions[i];
        ours.push_back(evaluateFullCondition(condition, macros, options));
        conditionLines.push_back(line + 1);
        file << "#if " << condition << "\nznl_true_" << i << "\n#endif\n";
        line += 3;
        // Only a row with a value here can be checked for it. X - X - 1 is -1 for a signed X, so
        // `< 0` gives 1; for an unsigned X it wraps to the largest value and gives 0. If gcc
        // rejects the row, this block fails too, but on a line that is not looked up.
        if (ours.back().evaluated) {
            // Same value, and the same sign: `X - X - 1` is negative only for a signed X.
            file << "#if ((" << condition << ") == " << asLiteral(ours.back()) << ") && ((((" << condition
                 << ") - (" << condition << ") - 1) < 0) == " << (ours.back().isUnsigned ? 0 : 1)
                 << ")\nznl_value_" << i << "\n#endif\n";
            line += 3;
        }
    }
    const std::string path = directory.write("conditions.c", file.str());
    std::vector<std::string> arguments;
    if (!includeDirectory.empty())
        arguments = {"-I", includeDirectory};
    const testing::GccAnswer gcc = testing::runGcc(path, table.cplusplus, arguments);
    for (std::size_t i = 0; i < table.conditions.size(); ++i) {
        const FullConditionResult& result = ours[i];
        const bool gccError = gcc.errorLines.count(conditionLines[i]) > 0;
        // A row that both sides reject passes here. When only one rejects it, this check fails and
        // the row stops below, as there is no pair of values to compare.
        EXPECT_EQ(result.evaluated, !gccError) << "#if " << table.conditions[i] << "\nours: "
                                               << (result.evaluated ? asLiteral(result) : result.error);
        if (!result.evaluated || gccError)
            continue;
        const std::string index = std::to_string(i);
        EXPECT_EQ(result.isTrue(), gcc.printed("znl_true_" + index)) << "#if " << table.conditions[i];
        // This marker survives only if gcc found both the value and the sign equal to ours.
        EXPECT_TRUE(gcc.printed("znl_value_" + index)) << "#if " << table.conditions[i] << "\nours: " << asLiteral(result);
    }
}

// Rows sit where 64-bit results wrap or change type. `-1 < 0u` is false because -1 becomes
// unsigned, and `18446744073709551615u == -1` is true for the same reason. `0xffffffff > 0` is
// true here, though the 32-bit evaluator reads that literal as -1.
const ConditionTable kArithmetic{"64-bit edges and conversions", false, "",
    {
        "9223372036854775807 + 1 < 0", "-9223372036854775807 - 1", "18446744073709551615",
        "18446744073709551615u == -1", "-1 < 0u", "-1 < 0", "0u - 1", "(0u - 1) / 2", "-1 / 2", "-7 % 3",
        "7 % -3", "-7 / 2", "(-9223372036854775807 - 1) / -1", "(-9223372036854775807 - 1) % -1",
        "1 << 63", "1 << 64", "1 << 62 << 2", "-1 >> 1", "-1 >> 63", "-1 >> 64", "1u << 63 >> 63",
        "-16 >> 2", "1 << -1", "4 >> -1", "-1u >> 60", "~0", "~0u", "~0u == 18446744073709551615",
        "-(-9223372036854775807 - 1)", "0x7fffffffffffffff", "0x8000000000000000", "9223372036854775808",
        "18446744073709551616", "01777777777777777777777", "0xffffffff > 0", "4294967296 * 4294967296",
        "3000000000 * 3", "-1 * -1u", "-1 / 1u", "0x7fffffffffffffff * 2", "-9223372036854775807 - 2",
    }};

// Precedence shows in the value: `1 << 2 + 1` is 8, not 5, and `5 > 3 ? 10 : 20 == 10` is 10. In
// `(1 ? -1 : 0u) > 0` the unused branch still makes the result unsigned, so it is true. Division
// by zero appears both where it is evaluated and where it is skipped, and malformed rows check
// that both sides reject them.
const ConditionTable kOperators{"operators and precedence", false, "",
    {
        "1 - 2 + 3", "8 / 4 * 2", "2 + 3 * 4", "1 || 0 && 0", "(1 || 0) && 0", "1 | 2 ^ 3 & 4",
        "(1 | 2) ^ 3", "6 & 3 == 3", "1 << 2 + 1", "1 < 2 == 1", "2 > 1 > 0", "1 == 1 != 0", "!0 + 1",
        "!!5", "-~0", "~-1", "+3", "- -3", "10 % 4 * 3", "1 <= 1 < 2", "1 >= 1 <= 0", "1 ^ 1 || 1",
        "1 ? 2 : 3", "0 ? 2 : 3", "1 ? 0 ? 4 : 5 : 6", "0 ? 1 : 0 ? 2 : 3", "(1 ? -1 : 0u) > 0",
        "(0 ? 1u : -1) < 0", "5 > 3 ? 10 : 20 == 10", "0 || 0 ? 7 : 8", "1 ? 2, 3 : 4", "(1, 2)", "1, 2",
        "0 && 1 / 0", "1 || 1 / 0", "0 ? 1 / 0 : 2", "1 ? 2 : 1 / 0", "0 && (1 % 0)", "1 / 0", "1 % 0",
        "(0u - 1) / 0", "x", "x + 1", "x(1)", "1 ? 2", "1 +", "(1", "1)", "()", "1 2", "+", ": 1", "1 = 1",
        "1 += 1", "\"s\"", "1 ? : 2", "~", "(((((((((((1)))))))))))", "- - - - - - 1", "2 < 1 << 2",
        "1 ? 2 : 3, 4", "9 - 1 * 2 << 1 > 1 & 6 ^ 3 | 8 && 1 || 0",
    }};

// Doubled backslashes leave an escape for the evaluator to read, as in `'\\x41'`. Single ones, as
// in `'\xc3\xa9'`, put the raw UTF-8 bytes of U+00E9 into the condition, so the two spellings test
// different paths.
const ConditionTable kLiterals{"literals in C", false, "",
    {
        "0x1F == 31", "010 == 8", "0b101", "0B11", "08", "0b12", "0x", "0xg", "1e5", "1.5", "1.", ".5",
        "0x1p3", "10UL", "10lu", "10ull", "10LLu", "10lL", "10uu", "10f", "1i", "1'000", "'A'", "'\\n'",
        "'\\x41'", "'\\012'", "'\\0'", "'\\377'", "'\\xff'", "'\\a' + '\\b' + '\\f' + '\\v' + '\\e'", "'\\''",
        "'\\\"'", "'\\?'", "'\\\\'", "'\"'", "'ab'", "'abcd'", "'\\377\\377\\377\\377' < 0", "'abcde'",
        "'\\q'", "''", "L'a'", "L'\\xffffffff'", "L'\\xffffffff' < 0", "L'ab'", "u'\\xffff'",
        "U'\\xffffffff'", "u'a' - 98 > 0", "U'\\U0001F600'", "L'\\u00e9'", "'\\u00e9'", "'\xc3\xa9'",
        "L'\xc3\xa9'", "u'\xc3\xa9'", "'\\x'", "'\\400'", "u8'a'", "1 'a'", "'a", "true", "false",
    }};

// Several rows repeat C spellings whose meaning depends on the language: `true` is an ordinary
// identifier in the C table and the value 1 here, and words such as `bitand` are operators, so `6
// bitand 3` is 2.
const ConditionTable kCppLiterals{"literals and operators in C++", true, "",
    {
        "true", "false", "true + true", "true == 1u", "1'000'000 == 1000000", "0b1'0000", "0x'1",
        "u8'a'", "u8'\\xff' < 0", "u'ab'", "U'ab'", "L'ab'", "u'\xf0\x9f\x98\x80'", "1z", "1uz",
        "1lul", "1_km", "10f", "not 0", "1 and 0", "1 or 0", "6 bitand 3", "6 bitor 1", "6 xor 3",
        "compl 0", "1 not_eq 2", "x", "true ? 1 : 0", "__has_include(\"none.h\")",
    }};

// The macros work in pairs with the rows below. COUNT(a, b, c) passes a, b, c, 5, 4, 3 and so on
// to COUNT_, whose sixth parameter is then 3, the number of arguments. GLIBC_USE(ISOC2X) pastes
// the name __GLIBC_USE_ISOC2X, which is expanded again to 1.
const char kMacroDefines[] = R"(#define A 1+1
#define EMPTY
#define ZERO 0
#define NEG -1
#define SELF SELF
#define MUTUAL1 MUTUAL2
#define MUTUAL2 MUTUAL1
#define ADD(a, b) ((a) + (b))
#define MUL(a, b) a * b
#define ID(x) x
#define NOARGS() 7
#define CAT(a, b) a ## b
#define XCAT(a, b) CAT(a, b)
#define STR(x) #x
#define VA(...) __VA_ARGS__
#define COUNT(...) COUNT_(__VA_ARGS__, 5, 4, 3, 2, 1, 0)
#define COUNT_(a, b, c, d, e, n, ...) n
#define GNU(args...) args
#define GNU_COMMA(first, rest...) first , ## rest
#define DEF defined(ZERO)
#define DEF_NOT defined(NOT_DEFINED)
#define IS_DEFINED(m) defined(m)
#define DEFINED_WORD defined
#define GLIBC_USE(F) CAT(__GLIBC_USE_, F)
#define __GLIBC_USE_ISOC2X 1
#define __GLIBC_USE_DEPRECATED_GETS 0
#define F_NAME ADD
#define PAREN (
#define CALL_LATER ID(5)
#define TWICE(x) x x
#define FOO_1 10
#define FOO_2 20
#define PICK(n) FOO_ ## n
#define TAIL(x) x + TAIL_VALUE
#define TAIL_VALUE 2
#define f(x) x f
#define g f
#define HALF_CALL ADD(1,
#define SQUARE(x) ((x) * (x))
#define EXPAND_ARG(x) SQUARE(x)
#define PASTE3(a, b, c) a ## b ## c
#define LONG_NAME_PART1 4
#define CAT_EXPANDED CAT(ZE, RO)
#define HEX(n) 0x ## n
#define NEST(x) ID(ID(x))
#define COMMA ,
#define APPLY(m, x) m(x)
)";

// Bodies are substituted as tokens, not as values: `A*2` becomes `1+1*2`, which is 3, and
// `MUL(1+1, 3)` is 4, while the parentheses in SQUARE make `SQUARE(A)` 4. `HALF_CALL 2)` completes
// a call that began inside a macro body.
const ConditionTable kMacros{"macros in C", false, kMacroDefines,
    {
        "A*2 == 3", "A * A", "EMPTY 1", "EMPTY + 1", "EMPTY", "ZERO", "NEG < 0", "SELF", "SELF + 1",
        "MUTUAL1", "MUTUAL2 == 0", "ADD(1, 2) == 3", "ADD(ADD(1,2), ADD(3,4))", "MUL(1+1, 3)",
        "ID(ID)(4)", "ID(1)", "ID()1", "ID((1, 2))", "NOARGS()", "NOARGS() + NOARGS ()", "NOARGS",
        "NOARGS(1)", "CAT(1, 2) == 12", "CAT(0x, 10)", "XCAT(FOO_, 1)", "CAT(FOO_, 2)", "PICK(1) + PICK(2)",
        "CAT(, 5)", "CAT(5, )", "CAT(,) 1", "CAT(+, -)", "CAT(<, <) 1", "STR(x)", "VA(1, 2)", "VA()",
        "VA() 3", "COUNT(a, b, c)", "COUNT(a)", "GNU(1, 2)", "GNU_COMMA(3)", "GNU_COMMA(3, 4)", "DEF",
        "DEF_NOT", "!DEF_NOT", "IS_DEFINED(ZERO)", "IS_DEFINED(NONE)", "DEFINED_WORD ZERO",
        "DEFINED_WORD(NEG)", "GLIBC_USE(ISOC2X)", "GLIBC_USE(DEPRECATED_GETS)", "GLIBC_USE(OTHER)",
        "F_NAME(2, 3)", "ID PAREN 1)", "CALL_LATER", "TWICE(+1)", "TWICE(1 +) 1", "ADD(1)", "ADD(1,2,3)",
        "ADD(1, 2", "defined A", "defined(A)", "defined ( A )", "defined", "defined(", "defined(A",
        "defined 1", "defined ADD", "defined(defined)", "f(1)(2)", "g(3)", "TAIL(1)", "ADD(ZERO, NEG)",
        "ID(SELF)", "CAT(A, B)", "HALF_CALL 2)", "EXPAND_ARG(A)", "SQUARE(A)", "PASTE3(LONG, _NAME, _PART1)",
        "CAT_EXPANDED", "HEX(ff) == 255", "NEST(NEST(3))", "ID(COMMA) 1", "APPLY(ID, 6)", "APPLY(NEG, 1)",
        "ADD(A, A) == 4", "defined(__has_include)", "defined __has_feature",
    }};

const char kVariadicDefines[] = R"(#define OPT(a, ...) a __VA_OPT__(+ __VA_ARGS__)
#define OPT_PASTE(a, ...) a ## __VA_OPT__(1)
#define OPT_EMPTY(...) __VA_OPT__(1) 0
#define EMPTY
#define OPT_STRING(...) #__VA_OPT__(x)
#define VA(...) __VA_ARGS__
)";

// `OPT(1)` leaves just 1, while `OPT(1, 2)` gains `+ 2` and is 3. OPT_EMPTY shows the choice
// through an error: when its optional part appears, the text is `1 0`, which is no expression.
const ConditionTable kVariadicCpp{"__VA_OPT__ in C++20", true, kVariadicDefines,
    {
        "OPT(1)", "OPT(1, 2)", "OPT(1, )", "OPT(1, EMPTY)", "OPT(1, 2, 3)", "OPT_PASTE(1)",
        "OPT_PASTE(1, x)", "OPT_EMPTY()", "OPT_EMPTY(EMPTY)", "OPT_EMPTY(x)", "OPT_STRING(1)", "VA(true)",
    }};

// Each table gets its own macro table and its own gcc run, so definitions from one cannot reach
// another.
TEST(FullCondition, ArithmeticAgreesWithGcc) { compareWithGcc(kArithmetic); }
TEST(FullCondition, OperatorsAgreeWithGcc) { compareWithGcc(kOperators); }
TEST(FullCondition, LiteralsAgreeWithGcc) { compareWithGcc(kLiterals); }
TEST(FullCondition, CppLiteralsAgreeWithGcc) { compareWithGcc(kCppLiterals); }
TEST(FullCondition, MacrosAgreeWithGcc) { compareWithGcc(kMacros); }
TEST(FullCondition, VariadicOptionalAgreesWithGcc) { compareWithGcc(kVariadicCpp); }

TEST(FullCondition, HasIncludeAgreesWithGcc) {
    testing::TempDir headers;
    headers.write("angled.h", "");
    headers.write("sub/deep.h", "");
    const ConditionTable table{"__has_include", false,
        "#define HEADER \"angled.h\"\n#define ANGLED <sub/deep.h>\n#define NAME missing\n",
        {
            "__has_include(<angled.h>)", "__has_include(\"angled.h\")", "__has_include(<sub/deep.h>)",
            "__has_include(<missing.h>)", "__has_include(HEADER)", "__has_include(ANGLED)",
            "__has_include(<NAME.h>)", "__has_include(angled.h)", "__has_include(<angled.h>",
            "__has_include", "!__has_include(<x.h>)", "__has_include_next(<angled.h>)",
        }};
    // No file lies beside the including one, so quoted names are found through the include
    // directory alone. This matches the gcc run, whose source is written to a separate directory
    // from the headers.
    DirectoryQuestions questions("/nonexistent", headers.path());
    compareWithGcc(table, headers.path(), &questions);
}

// Full mode expands the text, so A(n) grows to 2^n ones: A10 to 1024 of them, A28 to more than 268
// million. The first must still work and the second must stop at the limit.
TEST(FullCondition, DoublingChainFailsWithinBudget) {
    MacroTable macros;
    macros.define("A0 1");
    for (int i = 1; i <= 28; ++i)
        macros.define("A" + std::to_string(i) + " A" + std::to_string(i - 1) + " + A" + std::to_string(i - 1));
    const FullConditionResult small = evaluateFullCondition("A10 == 1024", macros);
    EXPECT_TRUE(small.isTrue()) << small.error;
    const FullConditionResult large = evaluateFullCondition("A28", macros);
    EXPECT_FALSE(large.evaluated);
    // The message is checked as well, so that a failure for some other reason does not pass as the
    // limit at work.
    EXPECT_NE(large.error.find("macro expansion exceeds"), std::string::npos) << large.error;
}

TEST(FullCondition, DeepNestingIsReadAsDeepAsMemoryAllows) {
    MacroTable macros;
    macros.define("ID(x) x");
    // Each deeper than one thread's stack holds, as gcc reads them: the reading goes on on a new
    // stack. The values say every level was read.
    const auto repeated = [](const char* text, int times) {
        std::string s;
        for (int i = 0; i < times; ++i)
            s += text;
        return s;
    };
    struct Case {
        std::string text;
        std::uintmax_t value;
    };
    // The values are chosen to depend on the nesting. An odd count of 20001 minus signs turns 1
    // into -1, so one sign lost would show, and the 5 lies behind 20000 conditional operators
    // whose tests are all false.
    const Case cases[] = {
        {std::string(100, '(') + "1" + std::string(100, ')'), 1},
        {std::string(20000, '(') + "7" + std::string(20000, ')'), 7},
        {repeated("- ", 20001) + "1", static_cast<std::uintmax_t>(-1)},
        {repeated("ID(", 300) + "1" + std::string(300, ')'), 1},
        {repeated("0 ? 0 : ", 20000) + "5", 5},
    };
    for (const Case& c : cases) {
        const FullConditionResult result = evaluateFullCondition(c.text, macros);
        // Only the first 40 characters go into a failure message, since some of these texts are
        // tens of thousands long.
        EXPECT_TRUE(result.evaluated) << c.text.substr(0, 40) << ": " << result.error;
        EXPECT_EQ(result.bits, c.value) << c.text.substr(0, 40);
    }
}

TEST(FullCondition, HasQuestionsGoToTheCompiler) {
    class Compiler : public ConditionQuestions {
    public:
        bool hasInclude(std::string_view, bool, bool) override { return false; }
        std::intmax_t has(HasQuestion question, std::string_view name) override {
            // Records each question with its number in the HasQuestion enum, so reordering that
            // enum changes the expected list below.
            asked.push_back(std::to_string(static_cast<int>(question)) + ":" + std::string(name));
            return name == "gnu::unused" ? 201904 : 0;
        }
        bool offers(HasQuestion) const override { return true; }
        std::vector<std::string> asked;
    } compiler;
    MacroTable macros;
    FullConditionOptions options;
    options.questions = &compiler;
    options.language.cplusplus = true;
    EXPECT_EQ(evaluateFullCondition("__has_cpp_attribute(gnu::unused)", macros, options).signedValue(), 201904);
    // Both operands are asked, because the first answers 0 and `||` has to go on to the second.
    EXPECT_FALSE(evaluateFullCondition("__has_feature(x) || __has_builtin(__builtin_expect)", macros, options).isTrue());
    EXPECT_TRUE(evaluateFullCondition("defined(__has_feature)", macros, options).isTrue());
    EXPECT_FALSE(evaluateFullCondition("__has_attribute()", macros, options).evaluated);
    // The list also proves what was not asked: `defined(__has_feature)` and the empty
    // `__has_attribute()` add no entry.
    EXPECT_EQ(compiler.asked, (std::vector<std::string>{"1:gnu::unused", "4:x", "3:__builtin_expect"}));
}

} // namespace
} // namespace znl
