// The symbol table: buckets, the in-force rules across define and undefine, positions inside
// included files, include markers and contexts, copies for included files, browse texts and the
// behaviour when memory runs out.
#include "preprocess/symbol_table.h"

#include "macro_fixture.h"
#include "platform/core/memory.h"
#include "preprocess/expression_eval.h"
#include "preprocess/file_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace znl {
namespace {

using testing::define;
using testing::makeFunctionMacro;
using testing::makeMacro;

/// The constant or evaluated value of the definition of `name` in force at `line`, or -1 when none
/// is in force.
std::int32_t valueAt(const SYMBOL_TABLE& table, const char* name, std::uint32_t line) {
    const SYMBOL* symbol = table.findInForce(name, line);
    if (!symbol)
        return -1;
    if (symbol->hasConstant())
        return symbol->constantValue();
    std::int32_t value = -2;
    evaluate(EvaluationContext{&table, line}, symbol->expression(), false, &value);
    return value;
}

std::vector<std::uint32_t> sequenceOf(const POSITION& position) {
    std::vector<std::uint32_t> sequence;
    for (std::uint32_t k = 0; k < position.sequenceLength(); ++k)
        sequence.push_back(position.sequenceAt(k));
    return sequence;
}

std::vector<std::string> filesOf(const POSITION& position) {
    std::vector<std::string> files;
    for (std::uint32_t k = 0; k < position.fileChain->count; ++k)
        files.push_back(FileList::path((*position.fileChain)[k]));
    return files;
}

TEST(SymbolTable, BucketHashAndSizeLimits) {
    struct HashCase {
        const char* name;
        std::uint32_t size;
        std::uint32_t bucket;
    };
    const HashCase cases[] = {
        {"A", 107, 72}, // 411 * 'A': one character counts three times
        {"A", 3840, 3675},
        {"AB", 107, 35},
        {"__STDC__", 107, 36},
        {"WM_USER", 3840, 188},
        {"\xe9t\xe9", 107, 67}, // characters are signed
        {"x", 2, 0},
        {"", 107, 0},
    };
    for (const HashCase& c : cases)
        EXPECT_EQ(SYMBOL_TABLE::bucketOf(c.name, c.size), c.bucket) << c.name << " in " << c.size;

    const std::uint32_t sizes[][2] = {{0, 107}, {1, 2}, {2, 2}, {500, 500}, {3840, 3840}, {5000, 3840}};
    for (const auto& size : sizes) {
        Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, size[0]));
        ASSERT_NE(table.get(), nullptr);
        EXPECT_EQ(table->size(), size[1]) << size[0];
    }
    Owned<SYMBOL_TABLE> tiny(SYMBOL_TABLE::create(SYMBOL_TABLE::kIncludedFilesProcessed, 1));
    for (const char* name : {"ONE", "TWO", "THREE", "FOUR", "FIVE"})
        define(*tiny, 1, name, "1");
    EXPECT_EQ(tiny->count(), 5u);
    for (const char* name : {"ONE", "TWO", "THREE", "FOUR", "FIVE"})
        EXPECT_TRUE(tiny->isDefined(name, 1)) << name;
    EXPECT_EQ(tiny->options(), SYMBOL_TABLE::kIncludedFilesProcessed);
}

TEST(SymbolTable, InForceAcrossDefineUndefineDefine) {
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
    ASSERT_TRUE(table->enterFile("/src/main.c"));
    define(*table, 0, "PREDEFINED", "100");
    define(*table, 2, "X", "1");
    table->undefine(5, "X", 5);
    define(*table, 8, "X", "2");
    // Defined twice without #undef, then undefined once: both end, as in a compiler.
    define(*table, 10, "Y", "1");
    define(*table, 12, "Y", "2");
    table->undefine(14, "Y", 14);
    // An #undef before any definition of the name is in force ends nothing.
    table->undefine(19, "Z", 19);
    define(*table, 20, "Z", "3");

    struct InForceCase {
        const char* name;
        std::uint32_t line;
        std::int32_t value; ///< -1: none in force
    };
    const InForceCase cases[] = {
        {"PREDEFINED", 0, 100}, {"PREDEFINED", 65535, 100},
        {"X", 1, -1}, {"X", 2, 1}, {"X", 4, 1}, {"X", 5, -1}, {"X", 7, -1}, {"X", 8, 2}, {"X", 65535, 2},
        {"Y", 11, 1}, {"Y", 12, 2}, {"Y", 13, 2}, {"Y", 14, -1}, {"Y", 40, -1},
        {"Z", 19, -1}, {"Z", 20, 3},
        {"NOT_THERE", 30, -1},
    };
    for (const InForceCase& c : cases) {
        EXPECT_EQ(valueAt(*table, c.name, c.line), c.value) << c.name << " at " << c.line;
        EXPECT_EQ(table->isDefined(c.name, c.line), c.value != -1) << c.name << " at " << c.line;
    }

    EXPECT_EQ(table->browseText(*table->nthDefinition("X", 0)), "[8]  X");
    EXPECT_EQ(table->browseText(*table->nthDefinition("X", 1)), "[2-5]  X");
    EXPECT_EQ(table->nthDefinition("X", 2), nullptr);
    EXPECT_EQ(table->browseText(*table->nthDefinition("Y", 1)), "[10-14]  Y");
    EXPECT_EQ(table->browseText(*table->nthDefinition("Y", 0)), "[12-14]  Y");
    EXPECT_EQ(table->browseText(*table->findInForce("PREDEFINED", 3)), "[0]  PREDEFINED");
    EXPECT_EQ(table->count(), 6u);
    table->leaveFile("/src/main.c");
}

TEST(SymbolTable, UndefineEndsOnlyADefinitionMadeBeforeItsLine) {
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
    ASSERT_TRUE(table->enterFile("/src/main.c"));
    define(*table, 10, "X", "1");
    table->undefine(9, "X", 9); // attributed to a line before the definition
    EXPECT_TRUE(table->isDefined("X", 20));
    // User undefines at line 0 end the predefined symbol from the start.
    define(*table, 0, "P");
    table->undefine(0, "P", 0);
    EXPECT_FALSE(table->isDefined("P", 0));
    EXPECT_EQ(table->browseText(*table->nthDefinition("P", 0)), "[0-0]  P");
    table->leaveFile("/src/main.c");
}

TEST(SymbolTable, BrowseTextsOfFunctionLikeMacros) {
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
    ASSERT_TRUE(table->enterFile("/src/main.c"));
    define(*table, 3, makeFunctionMacro("MAX", {"a", "b"}, "((a) > (b) ? (a) : (b))"));
    define(*table, 4, makeFunctionMacro("NONE", {}, "1"));
    define(*table, 5, makeFunctionMacro("ONE", {"x"}));
    table->undefine(7, "ONE", 7);
    EXPECT_EQ(table->browseText(*table->findInForce("MAX", 3)), "[3]  MAX (a, b)");
    EXPECT_EQ(table->browseText(*table->findInForce("NONE", 4)), "[4]  NONE ()");
    EXPECT_EQ(table->browseText(*table->nthDefinition("ONE", 0)), "[5-7]  ONE (x)");
    EXPECT_STREQ(table->findInForce("MAX", 3)->definitionText.get(), "((a) > (b) ? (a) : (b))");
    table->leaveFile("/src/main.c");
}

TEST(SymbolTable, IteratingVisitsEveryEntryOnce) {
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 7));
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("NAME_" + std::to_string(i));
        define(*table, 0, names.back().c_str());
    }
    define(*table, 0, "NAME_3"); // a second definition is a second entry
    names.push_back("NAME_3");
    std::vector<std::string> seen;
    SYMBOL_TABLE::Iterator iterator;
    while (const SYMBOL* symbol = table->next(iterator))
        seen.push_back(symbol->name);
    std::sort(seen.begin(), seen.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(seen, names);
    EXPECT_EQ(table->count(), 41u);
    table->shrink();
    EXPECT_EQ(table->count(), 41u);
    EXPECT_TRUE(table->isDefined("NAME_39", 0));
}

/// A run over main.c that includes a.h at line 10, which includes b.h at its line 5; main.c
/// includes b.h again at line 30.
///
///   main.c  1 (predefined STDC at line 0)     a.h  2 #define IN_A
///           2 #define BEFORE                       4 #undef UNDEF_INSIDE
///           3 #define GONE_BEFORE / 4 #undef        5 #include "b.h"   b.h 1 #define IN_B 2
///           5 #define UNDEF_AFTER                  7 #define A_AFTER_B
///           6 #define UNDEF_INSIDE
///          10 #include "a.h"
///          12 #define AFTER
///          20 #undef UNDEF_AFTER
///          30 #include "b.h"                                          b.h 1 #define IN_B 3
class IncludedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(run.get(), nullptr);
        SYMBOL_TABLE& t = *run;
        define(t, 0, "STDC", "1");
        ASSERT_TRUE(t.enterFile("/src/main.c"));
        define(t, 2, "BEFORE", "1");
        define(t, 3, "GONE_BEFORE", "1");
        t.undefine(4, "GONE_BEFORE", 4);
        define(t, 5, "UNDEF_AFTER", "1");
        define(t, 6, "UNDEF_INSIDE", "1");
        t.setCurrentLine(10);
        ASSERT_TRUE(t.enterFile("/src/a.h"));
        t.setCurrentLine(2);
        define(t, 2, "IN_A", "1");
        t.undefine(10, "UNDEF_INSIDE", 4);
        t.setCurrentLine(5);
        ASSERT_TRUE(t.enterFile("/src/b.h"));
        define(t, 1, "IN_B", "2");
        ASSERT_TRUE(t.leaveFile("/src/b.h"));
        define(t, 7, "A_AFTER_B", "1");
        ASSERT_TRUE(t.leaveFile("/src/a.h"));
        define(t, 12, "AFTER", "1");
        t.undefine(20, "UNDEF_AFTER", 20);
        t.setCurrentLine(30);
        ASSERT_TRUE(t.enterFile("/src/b.h"));
        define(t, 1, "IN_B", "3");
        ASSERT_TRUE(t.leaveFile("/src/b.h"));
        ASSERT_TRUE(t.leaveFile("/src/main.c"));
    }

    /// The browse texts of every entry but the include markers, sorted.
    static std::vector<std::string> browseTexts(const SYMBOL_TABLE& table) {
        std::vector<std::string> texts;
        SYMBOL_TABLE::Iterator iterator;
        while (const SYMBOL* symbol = table.next(iterator))
            if (std::string(symbol->name) != kIncludeMarkerName)
                texts.push_back(table.browseText(*symbol));
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    Owned<SYMBOL_TABLE> run{SYMBOL_TABLE::create(SYMBOL_TABLE::kIncludedFilesProcessed, 0)};
};

TEST_F(IncludedFiles, PositionsInsideIncludedFilesMapToTheTopLevelInclude) {
    const SYMBOL& inB = *run->nthDefinition("IN_B", 1);
    EXPECT_EQ(sequenceOf(inB.definedAt), (std::vector<std::uint32_t>{10, 5, 1}));
    EXPECT_EQ(filesOf(inB.definedAt), (std::vector<std::string>{"/src/main.c", "/src/a.h", "/src/b.h"}));
    EXPECT_EQ(filesOf(run->nthDefinition("IN_B", 0)->definedAt), (std::vector<std::string>{"/src/main.c", "/src/b.h"}));
    EXPECT_EQ(sequenceOf(run->findInForce("STDC", 0)->definedAt), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(run->findInForce("STDC", 0)->definedAt.fileChain->count, 0u);
    EXPECT_EQ(FileList::count(), 3u) << "b.h is listed once";

    EXPECT_EQ(browseTexts(*run), (std::vector<std::string>{
                                     "[0]  STDC", "[10]  A_AFTER_B", "[10]  IN_A", "[10]  IN_B", "[12]  AFTER",
                                     "[2]  BEFORE", "[3-4]  GONE_BEFORE", "[30]  IN_B", "[5-20]  UNDEF_AFTER",
                                     "[6-10]  UNDEF_INSIDE"}));
    EXPECT_FALSE(run->isDefined("IN_B", 9));
    EXPECT_EQ(valueAt(*run, "IN_B", 10), 2);
    EXPECT_EQ(valueAt(*run, "IN_B", 29), 2);
    EXPECT_EQ(valueAt(*run, "IN_B", 30), 3);
    EXPECT_FALSE(run->isDefined("UNDEF_INSIDE", 10));
    EXPECT_TRUE(run->isDefined("UNDEF_INSIDE", 9));
    EXPECT_FALSE(run->isCopyForIncludedFile());
}

TEST_F(IncludedFiles, IncludeMarkersRecordEachFinishedInclude) {
    struct MarkerCase {
        std::uint32_t line;
        const char* path; ///< null: no include at that line
        std::vector<std::uint32_t> includePath;
    };
    const MarkerCase cases[] = {
        {10, "/src/a.h", {10}},
        {30, "/src/b.h", {30}},
        {5, nullptr, {}}, // b.h's marker lies in a.h: it belongs to line 10 of the document
        {11, nullptr, {}},
        {0, nullptr, {}},
    };
    for (const MarkerCase& c : cases) {
        const IncludeContext context = run->findIncludeAtLine(c.line);
        EXPECT_EQ(static_cast<bool>(context), c.path != nullptr) << c.line;
        if (!context || !c.path)
            continue;
        EXPECT_STREQ(context.path(), c.path);
        EXPECT_EQ(sequenceOf(context.includePath()), c.includePath);
        EXPECT_EQ(context.table(), run.get());
        EXPECT_EQ(context.marker()->kind(), kUnsignedConstant);
    }
    // No identifier can spell the marker's name: the text stops being one at the first `>`.
    EXPECT_TRUE(run->isDefined(kIncludeMarkerName, 10));
    const char* cursor = kIncludeMarkerName;
    ParseError error;
    EXPECT_EQ(parseExpression(&cursor, error), nullptr);
}

TEST_F(IncludedFiles, IncludeContextOfAPositionAtEachDepth) {
    const POSITION& inB = run->nthDefinition("IN_B", 1)->definedAt; // main.c 10 > a.h 5 > b.h 1
    struct DepthCase {
        std::uint32_t depth;
        const char* path;
        std::vector<std::uint32_t> includePath;
    };
    const DepthCase cases[] = {
        {0, "/src/b.h", {10, 5}}, {2, "/src/b.h", {10, 5}}, {9, "/src/b.h", {10, 5}}, {1, "/src/a.h", {10}}};
    for (const DepthCase& c : cases) {
        const IncludeContext context = run->includeContextOf(inB, c.depth);
        ASSERT_TRUE(context) << c.depth;
        EXPECT_STREQ(context.path(), c.path) << c.depth;
        EXPECT_EQ(sequenceOf(context.includePath()), c.includePath) << c.depth;
    }
    const IncludeContext second = run->includeContextOf(run->nthDefinition("IN_B", 0)->definedAt, 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(sequenceOf(second.includePath()), (std::vector<std::uint32_t>{30}));
    EXPECT_FALSE(run->includeContextOf(run->findInForce("BEFORE", 2)->definedAt, 0)) << "top-level file";
    EXPECT_FALSE(run->includeContextOf(run->findInForce("STDC", 0)->definedAt, 1)) << "predefined";
}

TEST_F(IncludedFiles, CopyForAnIncludedFileSeesTheDefinitionsInForceWhereItWasIncluded) {
    const IncludeContext bInA = run->includeContextOf(run->nthDefinition("IN_B", 1)->definedAt, 0);
    Owned<SYMBOL_TABLE> copy(SYMBOL_TABLE::copyForIncludedFile(bInA));
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_TRUE(copy->isCopyForIncludedFile());
    EXPECT_EQ(copy->includeMarker(), bInA.marker());
    EXPECT_EQ(copy->size(), run->size());
    EXPECT_EQ(copy->options(), run->options());
    // Before the include point: in force from line 0 of b.h. Ended before it: gone. Ended after
    // it (main.c 20): outside the document, so in force throughout. Made after it: left out.
    EXPECT_EQ(browseTexts(*copy), (std::vector<std::string>{"[0-0]  GONE_BEFORE", "[0-0]  UNDEF_INSIDE",
                                                             "[0-4294967295]  UNDEF_AFTER", "[0]  BEFORE", "[0]  IN_A",
                                                             "[0]  STDC", "[1]  IN_B"}));
    EXPECT_TRUE(copy->isDefined("UNDEF_AFTER", 65534));
    EXPECT_FALSE(copy->isDefined("UNDEF_INSIDE", 0));
    EXPECT_FALSE(copy->isDefined("IN_B", 0));
    EXPECT_EQ(valueAt(*copy, "IN_B", 1), 2);
    for (const char* left : {"A_AFTER_B", "AFTER"})
        EXPECT_EQ(copy->nthDefinition(left, 0), nullptr) << left;
    EXPECT_EQ(copy->nthDefinition("IN_B", 1), nullptr) << "the second inclusion of b.h came later";
    EXPECT_FALSE(copy->findIncludeAtLine(0));
}

TEST_F(IncludedFiles, CopyForAFileThatIncludesOthersKeepsTheirMarkers) {
    Owned<SYMBOL_TABLE> copyA(SYMBOL_TABLE::copyForIncludedFile(run->findIncludeAtLine(10)));
    ASSERT_NE(copyA.get(), nullptr);
    // Inside a.h: its own lines; inside b.h (included at a.h 5): line 5.
    EXPECT_EQ(browseTexts(*copyA), (std::vector<std::string>{"[0-0]  GONE_BEFORE", "[0-4294967295]  UNDEF_AFTER",
                                                              "[0-4]  UNDEF_INSIDE", "[0]  BEFORE", "[0]  STDC",
                                                              "[2]  IN_A", "[5]  IN_B", "[7]  A_AFTER_B"}));
    EXPECT_TRUE(copyA->isDefined("UNDEF_INSIDE", 3));
    EXPECT_FALSE(copyA->isDefined("UNDEF_INSIDE", 4));
    // The include of b.h inside a.h is found in a.h's document, and copying from the copy gives
    // what copying from the run's table gives.
    const IncludeContext bFromA = copyA->findIncludeAtLine(5);
    ASSERT_TRUE(bFromA);
    EXPECT_STREQ(bFromA.path(), "/src/b.h");
    Owned<SYMBOL_TABLE> copyB(SYMBOL_TABLE::copyForIncludedFile(bFromA));
    Owned<SYMBOL_TABLE> directB(SYMBOL_TABLE::copyForIncludedFile(run->includeContextOf(run->nthDefinition("IN_B", 1)->definedAt, 0)));
    ASSERT_NE(copyB.get(), nullptr);
    ASSERT_NE(directB.get(), nullptr);
    EXPECT_EQ(browseTexts(*copyB), browseTexts(*directB));
}

TEST_F(IncludedFiles, ACopyOutlivesTheTableItCameFrom) {
    Owned<SYMBOL_TABLE> copy = SYMBOL_TABLE::copyForIncludedFile(run->findIncludeAtLine(30));
    ASSERT_NE(copy, nullptr);
    run.reset();
    EXPECT_EQ(valueAt(*copy, "IN_B", 1), 3);
    EXPECT_EQ(copy->browseText(*copy->findInForce("BEFORE", 1)), "[0]  BEFORE");
    EXPECT_STREQ(FileList::path(1), "/src/a.h") << "the file list lives while a table does";
    copy.reset();
    EXPECT_EQ(FileList::count(), 0u) << "the last table empties the file list";
}

TEST_F(IncludedFiles, AHeldSymbolOutlivesItsTableWithItsPlaces) {
    // A window that shows a symbol (the symbol box) holds it while its document runs again.
    const ConstSymbolRef held = ConstSymbolRef::share(run->findInForce("IN_B", 30));
    IncludeContext include = run->findIncludeAtLine(30);
    ASSERT_TRUE(held && include);
    run.reset();
    EXPECT_STREQ(held->name, "IN_B");
    EXPECT_STREQ(held->definitionText.get(), "3");
    EXPECT_EQ(sequenceOf(held->definedAt), (std::vector<std::uint32_t>{30, 1}));
    EXPECT_EQ(held->references, 1u) << "the hold is the last one";
    EXPECT_STREQ(include.path(), "/src/b.h") << "an include context holds its marker";
}

TEST(SymbolTable, MemoryExhaustionMakesCreateDefineEnterAndCopyFailCleanly) {
    allocation_faults::Scope faults;
    for (unsigned long request = 1; request <= 2; ++request) {
        allocation_faults::failRequest(request);
        EXPECT_EQ(SYMBOL_TABLE::create(0, 0), nullptr) << request;
    }
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0));
    ASSERT_NE(table.get(), nullptr);
    ASSERT_TRUE(table->enterFile("/src/main.c"));

    // define: the bucket cannot grow; the symbol keeps only the caller's reference.
    SymbolRef symbol = makeMacro("X", "1");
    allocation_faults::failRequest(1);
    EXPECT_FALSE(table->define(symbol.get(), 3));
    EXPECT_EQ(symbol->references, 1u);
    EXPECT_FALSE(symbol->definedAt.isSet());
    EXPECT_EQ(table->count(), 0u);
    EXPECT_TRUE(table->define(symbol.get(), 3));

    // enterFile at each of its allocations: the table stays as it was.
    table->setCurrentLine(7);
    for (unsigned long request = 1;; ++request) {
        ASSERT_LT(request, 20u);
        allocation_faults::failRequest(request);
        const bool entered = table->enterFile("/src/inc.h");
        allocation_faults::disarm();
        if (entered)
            break;
        define(*table, 4, "STILL_IN_MAIN");
        const SYMBOL* stillInMain = table->nthDefinition("STILL_IN_MAIN", 0);
        EXPECT_EQ(stillInMain->definedAt.lineChain->count, 0u) << request;
        EXPECT_EQ(stillInMain->definedAt.fileChain->count, 1u) << request;
    }
    define(*table, 2, "IN_INC");
    EXPECT_EQ(sequenceOf(table->findInForce("IN_INC", 7)->definedAt), (std::vector<std::uint32_t>{7, 2}));

    // leaveFile: without memory for the marker the stacks are popped all the same.
    allocation_faults::failRequest(1);
    EXPECT_FALSE(table->leaveFile("/src/inc.h"));
    EXPECT_FALSE(table->findIncludeAtLine(7));
    define(*table, 9, "BACK_IN_MAIN");
    EXPECT_EQ(sequenceOf(table->findInForce("BACK_IN_MAIN", 9)->definedAt), (std::vector<std::uint32_t>{9}));

    // copy at each of its allocations.
    table->setCurrentLine(11);
    ASSERT_TRUE(table->enterFile("/src/inc.h"));
    define(*table, 1, "IN_SECOND");
    ASSERT_TRUE(table->leaveFile("/src/inc.h"));
    const IncludeContext context = table->findIncludeAtLine(11);
    ASSERT_TRUE(context);
    for (unsigned long request = 1;; ++request) {
        ASSERT_LT(request, 300u);
        allocation_faults::failRequest(request);
        Owned<SYMBOL_TABLE> copy = SYMBOL_TABLE::copyForIncludedFile(context);
        allocation_faults::disarm();
        if (copy) {
            EXPECT_TRUE(copy->isDefined("IN_SECOND", 1));
            EXPECT_TRUE(copy->isDefined("X", 1));
            EXPECT_GT(request, 3u);
            break;
        }
    }
    EXPECT_EQ(context.marker()->references, 2u) << "the table's and the context's; failed copies gave theirs back";
    table->leaveFile("/src/main.c");
}

TEST(SymbolTable, ABucketThatCannotGrowRefusesTheDefinitionAndKeepsItsEntries) {
    // A bucket has no room limit of its own: it holds more definitions of one name than an
    // ItemArray's bytes could, and refuses one only when memory runs out.
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 2));
    const unsigned many = 65504 / sizeof(SYMBOL*) + 100; // more than a 16-bit array of pointers held
    for (unsigned defined = 0; defined < many; ++defined) {
        ASSERT_TRUE(table->define(makeMacro("SAME").get(), 0)) << defined;
    }
    EXPECT_EQ(table->count(), many);
    // Fill the room the bucket has left, until the next entry needs it to grow.
    SymbolRef refused;
    bool recorded = true;
    for (unsigned n = 0; n < many && recorded; ++n) {
        SymbolRef symbol = makeMacro("SAME");
        {
            allocation_faults::Scope faults;
            allocation_faults::failFrom(1);
            recorded = table->define(symbol.get(), 0);
        }
        if (!recorded)
            refused = symbol;
    }
    EXPECT_FALSE(recorded);
    const std::uint32_t entries = table->count();
    EXPECT_NE(table->nthDefinition("SAME", static_cast<std::uint32_t>(many - 1)), nullptr);
    ASSERT_NE(refused, nullptr);
    ASSERT_TRUE(table->define(refused.get(), 0)) << "with memory again it grows";
    EXPECT_EQ(table->count(), entries + 1);
}

} // namespace
} // namespace znl
