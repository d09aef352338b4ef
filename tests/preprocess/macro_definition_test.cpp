// Reading `#define` lines: what gcc accepts we accept, what it refuses we refuse; and the tokens a
// line splits into.
#include "preprocess/macro_definition.h"
#include "tests/preprocess/gcc_reference.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace znl {
namespace {

// Compares readDefine with gcc over a list of definitions, then checks the parts of two
// definitions and the splitting done by tokenizeLine against fixed expectations. The gcc test puts
// the whole list into one file and maps gcc's error lines back to the entries, so no verdicts are
// kept here. The other two tests need no gcc.
TEST(MacroDefinition, AcceptsWhatGccAccepts) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    // Well-formed and malformed entries are mixed. The digraphs %: and %:%: count as # and ##, so
    // A(x) %:x is proper stringizing.
    const std::vector<std::string> defines = {
        "A", "A 1", "A(x) x", "A (x) x", "A() 1", "A(x, y) x ## y", "A(...) __VA_ARGS__",
        "A(x, ...) x, ## __VA_ARGS__", "A(args...) args", "A(x) #x", "A(x) # x", "A(...) __VA_OPT__(x)",
        "", "1", "\"s\"", "defined", "A(", "A(x", "A(x,", "A(x y)", "A(x, x)", "A(1)", "A(x) #y", "A(x) #",
        "A ## x", "A x ##", "A(x) ## x", "A(..., x)", "A(x...) x", "A(x) x %:%: x", "A(x) %:x",
        "A(__VA_ARGS__) 1", "A(...) __VA_OPT__", "A(...) __VA_OPT__(", "A(...) #__VA_OPT__(x)",
    };
    testing::TempDir directory;
    std::string file;
    for (const std::string& define : defines)
        file += "#define " + define + "\n#undef A\n";
    const testing::GccAnswer gcc = testing::runGcc(directory.write("defines.c", file), true);
    for (std::size_t i = 0; i < defines.size(); ++i) {
        const DefineReading reading = readDefine(defines[i], LexLanguage{true});
        const bool gccError = gcc.errorLines.count(static_cast<unsigned>(2 * i + 1)) > 0;
        EXPECT_EQ(reading.definition.has_value(), !gccError) << "#define " << defines[i] << ": " << reading.error;
    }
}

TEST(MacroDefinition, ParametersAndBodyTokens) {
    const DefineReading gnu = readDefine("LOG(fmt, args...)  printf(fmt, ## args)");
    ASSERT_TRUE(gnu.definition) << gnu.error;
    EXPECT_EQ(gnu.name, "LOG");
    EXPECT_TRUE(gnu.definition->functionLike);
    EXPECT_TRUE(gnu.definition->variadic);
    EXPECT_EQ(gnu.definition->parameters, (EngineVector<EngineString>{"fmt", "args"}));
    // The tokens are printf ( fmt , ## args ), so index 2 refers to parameter 0 and index 5 to
    // parameter 1.
    ASSERT_EQ(gnu.definition->body.size(), 7u);
    // The two spaces after the parameter list separate it from the body and are not part of it.
    EXPECT_FALSE(gnu.definition->body[0].spaceBefore);
    EXPECT_EQ(gnu.definition->body[2].parameter, 0);
    EXPECT_EQ(gnu.definition->body[5].parameter, 1);
    // The space after P makes the macro object-like, and the parenthesis begins its body.
    const DefineReading object = readDefine("P (x) x");
    ASSERT_TRUE(object.definition);
    EXPECT_FALSE(object.definition->functionLike);
    EXPECT_EQ(spellTokens(object.definition->body), "(x) x");
}

TEST(PpToken, SplitsAsCompilersDo) {
    struct Case {
        const char* text;
        bool cplusplus;
        std::vector<std::string> tokens;
    };
    // The longest possible token wins, so 1.2.3 is one token though it is no valid number.
    // Digraphs come out in their primary spelling. The C++ flag decides whether 1'000 has a digit
    // separator and whether R begins a raw string, which ends at )x" and not at the earlier )".
    const Case cases[] = {
        {"a<<=b>>c", false, {"a", "<<=", "b", ">>", "c"}},
        {"%:%: <: :> <% %> %:", false, {"##", "[", "]", "{", "}", "#"}},
        {"1e+5 0x1p-3 1.2.3 .5e", false, {"1e+5", "0x1p-3", "1.2.3", ".5e"}},
        {"1'000", true, {"1'000"}},
        {"1'000", false, {"1", "'000"}},
        {"u8'a' L\"w\" U'x' u8\"s\"", true, {"u8'a'", "L\"w\"", "U'x'", "u8\"s\""}},
        {"u8'a'", false, {"u8", "'a'"}},
        {"R\"x(a)\" b)x\" c", true, {"R\"x(a)\" b)x\"", "c"}},
        {"R\"x(a)\"", false, {"R", "\"x(a)\""}},
        {"'\\'' \"\\\"\" '", false, {"'\\''", "\"\\\"\"", "'"}},
        {"$x \xc3\xa9t\xc3\xa9 @", false, {"$x", "\xc3\xa9t\xc3\xa9", "@"}},
        {"a...b->*c", true, {"a", "...", "b", "->*", "c"}},
    };
    for (const Case& c : cases) {
        const PpTokens tokens = tokenizeLine(c.text, LexLanguage{c.cplusplus});
        std::vector<std::string> texts;
        for (const PpToken& token : tokens)
            texts.emplace_back(token.text);
        EXPECT_EQ(texts, c.tokens) << c.text;
    }
}

} // namespace
} // namespace znl
