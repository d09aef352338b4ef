// Define strings: entries with and without values, literals that become constants, separators
// inside literals, malformed entries that keep what came before, undefines, long strings and
// running out of memory; the -D and -U of a command line.
#include "preprocess/define_string_symbols.h"

#include "macro_fixture.h"
#include "platform/core/memory.h"
#include "preprocess/expression.h"
#include "preprocess/expression_eval.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znl {
namespace {


/// What an `#if NAME` on the first line of the document would find, or none when it cannot be
/// evaluated.
std::optional<std::int32_t> ifValue(const SYMBOL_TABLE& table, const char* name) {
    const char* cursor = name;
    ParseError error;
    ExpressionTree expression = parseExpression(&cursor, error);
    EXPECT_NE(expression, nullptr);
    std::int32_t value = 0;
    const bool evaluated = evaluate(EvaluationContext{&table, 1}, expression.get(), false, &value);
    return evaluated ? std::optional<std::int32_t>(value) : std::nullopt;
}

/// The definition text of the definition of `name` in force, "<none>" without text, "<undefined>".
std::string textOf(const SYMBOL_TABLE& table, const char* name) {
    const SYMBOL* symbol = table.findInForce(name, 1);
    if (!symbol)
        return "<undefined>";
    return symbol->definitionText ? symbol->definitionText.get() : "<none>";
}

// Each entry goes into a fresh table and is checked for its stored text, its `#if` value and its
// place of definition. A name without text counts as 1. A single literal, even signed or suffixed,
// has a number, but `1+2` stays text and has no value. A semicolon inside quotes does not end the
// entry.
TEST(DefineString, EntriesAndTheirValues) {
    const struct {
        const char* text;
        const char* name;
        const char* definitionText;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"BARE", "BARE", "<none>", 1},
        {"THREE=3", "THREE", "3", 3},
        {"  HEX  =  0x10  ", "HEX", "0x10", 16},
        {"EMPTY=", "EMPTY", "<none>", 1},
        {"EMPTY_BLANKS =  ;X", "EMPTY_BLANKS", "<none>", 1},
        {"NEGATIVE=-1", "NEGATIVE", "-1", -1},
        {"SUFFIXED=10UL", "SUFFIXED", "10UL", 10},
        {"OCTAL=010", "OCTAL", "010", 8},
        {"CHAR='A'", "CHAR", "'A'", 65},
        {"SEMICOLON=';';NEXT", "SEMICOLON", "';'", 59},
        {"STRING=\"a;b\";NEXT", "STRING", "\"a;b\"", std::nullopt},
        {"WORD=far", "WORD", "far", std::nullopt},
        {"SUM=1+2", "SUM", "1+2", std::nullopt},
        {"TWO_LITERALS=3 4", "TWO_LITERALS", "3 4", std::nullopt},
        // A Borland configuration file hands over each -D with its line end.
        {"STRICT\n;NEXT", "STRICT", "<none>", 1},
        {"_under_score1=2", "_under_score1", "2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
        ASSERT_EQ(enterDefineString(*table, c.text, true), DefineStringResult::Entered);
        EXPECT_EQ(textOf(*table, c.name), c.definitionText);
        EXPECT_EQ(ifValue(*table, c.name), c.value);
        EXPECT_EQ(table->browseText(*table->findInForce(c.name, 0)), std::string("[0]  ") + c.name);
    }
}

// Empty entries between semicolons are skipped, and blanks around names and values are dropped.
TEST(DefineString, SeveralEntriesAllTakeEffectBeforeTheFirstLine) {
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
    ASSERT_EQ(enterDefineString(*table, ";;ONE; THREE = 3 ;;SIXTEEN  =  0x10;", true), DefineStringResult::Entered);
    EXPECT_EQ(table->count(), 3u);
    for (const char* name : {"ONE", "THREE", "SIXTEEN"})
        EXPECT_TRUE(table->isDefined(name, 0)) << name;
    // `ONE` has no value and counts as 1, so the sum is 1 + 3 + 16.
    EXPECT_EQ(ifValue(*table, "ONE + THREE + SIXTEEN"), 20);
}

TEST(DefineString, AMalformedEntryFailsAndKeepsTheEntriesBeforeIt) {
    const struct {
        const char* text;
        unsigned entered;
    } cases[] = {
        {"A;1B;C", 1},  // a name starting with a digit
        {"A;B C", 1},   // something other than '=' after the name
        {"A=1;B:2", 1},
        {"=3", 0},
        {"A;;\"B\"", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
        EXPECT_EQ(enterDefineString(*table, c.text, true), DefineStringResult::Malformed);
        // The count shows that the bad entry itself leaves nothing in the table: `A;B C` enters
        // `A` but not `B`.
        EXPECT_EQ(table->count(), c.entered);
        // In `A;1B;C` the last entry is well-formed, yet reading must have stopped at `1B` and not
        // gone on to it.
        EXPECT_FALSE(table->isDefined("C", 1));
    }
}

TEST(DefineString, UndefinesEndEveryOpenDefinitionAndIgnoreValues) {
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
    ASSERT_EQ(enterDefineString(*table, "X=1;Y;X=2", true), DefineStringResult::Entered);
    // An undefine ignores the value after the name, and a name that was never defined is no error.
    ASSERT_EQ(enterDefineString(*table, " X = whatever ; UNKNOWN", false), DefineStringResult::Entered);
    EXPECT_FALSE(table->isDefined("X", 0)) << "-DX=1 -DX=2 -UX leaves X undefined, as in a compiler";
    EXPECT_EQ(table->browseText(*table->nthDefinition("X", 1)), "[0-0]  X");
    EXPECT_EQ(table->browseText(*table->nthDefinition("X", 0)), "[0-0]  X");
    EXPECT_TRUE(table->isDefined("Y", 0));
    ASSERT_EQ(enterDefineString(*table, "Y", false), DefineStringResult::Entered);
    EXPECT_FALSE(table->isDefined("Y", 0));
    // The value is ignored but not the syntax: text after the name without `=` is still refused.
    EXPECT_EQ(enterDefineString(*table, "Z 1", false), DefineStringResult::Malformed);
}

TEST(DefineString, NoTextAndLongTexts) {
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
    // A null text and a blank one hold no entries, which counts as success.
    EXPECT_EQ(enterDefineString(*table, nullptr, true), DefineStringResult::Entered);
    EXPECT_EQ(enterDefineString(*table, "  \t ", true), DefineStringResult::Entered);
    EXPECT_EQ(table->count(), 0u);

    // What a modern compiler predefines passes 10,000 characters; nothing may be cut.
    std::string text;
    // The numbered entries come to 51,780 characters, since each takes 19 plus its number twice;
    // the quoted entry adds 5,007.
    for (int i = 0; i < 2000; ++i)
        text += "__MACRO_NUMBER_" + std::to_string(i) + "__=" + std::to_string(i) + ";";
    text += "LAST=\"" + std::string(5000, 'x') + "\"";
    ASSERT_GT(text.size(), 10000u);
    ASSERT_EQ(enterDefineString(*table, text.c_str(), true), DefineStringResult::Entered);
    EXPECT_EQ(table->count(), 2001u);
    EXPECT_EQ(ifValue(*table, "__MACRO_NUMBER_1999__"), 1999);
    // The text keeps its quotes: 5,000 letters and the two of them.
    EXPECT_EQ(textOf(*table, "LAST").size(), 5002u);
}

TEST(DefineString, RunningOutOfMemoryStopsAtTheEntryThatFailed) {
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
    ASSERT_EQ(enterDefineString(*table, "BEFORE=1", true), DefineStringResult::Entered);
    // A name alone and a name with text must both report the failure. The fault scope ends with
    // each pass, so the checks after the loop run outside it.
    for (const char* text : {"A", "A=text"}) {
        allocation_faults::Scope faults;
        allocation_faults::failFrom(1);
        EXPECT_EQ(enterDefineString(*table, text, true), DefineStringResult::OutOfMemory) << text;
    }
    EXPECT_EQ(table->count(), 1u);
    EXPECT_TRUE(table->isDefined("BEFORE", 0));
}

// Unlike a define string, an option holds a single macro: semicolons belong to the body, a
// parameter list may follow the name, `NAME` alone has the body 1 and `NAME=` an empty one.
TEST(DefineOption, ReadsAsGccReadsD) {
    const struct {
        const char* text;
        const char* name; ///< null: refused
        const char* parameters; ///< joined by ',', null for an object-like macro
        const char* body;
    } cases[] = {
        {"NAME", "NAME", nullptr, "1"},
        {"NAME=", "NAME", nullptr, ""},
        {"NAME=a;b = c", "NAME", nullptr, "a;b = c"},
        {"F(x)=x", "F", "x", "x"},
        {"F(x)", "F", "x", "1"},
        {"F()=0", "F", "", "0"},
        {"P( a , b ,...)=f(a, b, __VA_ARGS__)", "P", "a,b,...", "f(a, b, __VA_ARGS__)"},
        {"G(args...)=args", "G", "args...", "args"},
        {"F (x)=x", nullptr, nullptr, nullptr}, // a blank ends the name
        {"1X=2", nullptr, nullptr, nullptr},
        {"F(x=1", nullptr, nullptr, nullptr},
        {"F(1)=x", nullptr, nullptr, nullptr},
        {"F(x,)=x", nullptr, nullptr, nullptr},
        {"F(...,x)=x", nullptr, nullptr, nullptr},
        {"F(x)y", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DefineOption> option = readDefineOption(c.text);
        ASSERT_EQ(option.has_value(), c.name != nullptr);
        if (!option)
            continue;
        EXPECT_EQ(option->name, c.name);
        EXPECT_EQ(option->body, c.body);
        // `F()` has a parameter list that is empty, while `NAME` has none at all, so the presence
        // of the list is checked before its contents.
        ASSERT_EQ(option->parameters.has_value(), c.parameters != nullptr);
        if (option->parameters) {
            std::string joined;
            // Joining with bare commas shows that blanks around the parameters are dropped: `( a ,
            // b ,...)` gives `a,b,...`.
            for (const std::string_view parameter : *option->parameters)
                joined += (joined.empty() ? "" : ",") + std::string(parameter);
            EXPECT_EQ(joined, c.parameters);
        }
    }
}

TEST(DefineOption, CommandLineMacrosAreEnteredInTheirOrder) {
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
    // The flag is true for a define and false for an undefine. Order decides the outcome: `A` is
    // defined and then removed, `B` removed and then defined.
    const std::vector<MacroOption> options = {
        {true, "A"}, {false, "A"}, {false, "B"}, {true, "B=2"}, {true, "F(x, ...)=x;y"}, {true, "S=\"a;b\""},
    };
    ASSERT_EQ(enterMacroOptions(*table, options), DefineStringResult::Entered);
    EXPECT_FALSE(table->isDefined("A", 1)) << "-DA -UA";
    EXPECT_EQ(ifValue(*table, "B"), 2) << "-UB -DB=2";
    const SYMBOL* f = table->findInForce("F", 1);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->isFunctionLike());
    ASSERT_EQ(f->parameters->count(), 2u);
    // The ellipsis counts as a parameter of its own, named `...`, which makes two with `x`.
    EXPECT_STREQ((*f->parameters)[1]->name, "...");
    EXPECT_EQ(textOf(*table, "F"), "x;y");
    EXPECT_EQ(textOf(*table, "S"), "\"a;b\"");

    // `C` comes before the malformed `F(x` and stays; `D` comes after it and is never reached.
    EXPECT_EQ(enterMacroOptions(*table, {{true, "C=3"}, {true, "F(x"}, {true, "D"}}), DefineStringResult::Malformed);
    EXPECT_TRUE(table->isDefined("C", 1));
    EXPECT_FALSE(table->isDefined("D", 1));
}

} // namespace
} // namespace znl
