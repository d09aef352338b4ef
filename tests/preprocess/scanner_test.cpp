// The source scanner: logical lines from physical ones, directive kinds with their operands,
// parse messages with their marker, brace counts, and running out of memory.
#include "preprocess/scanner.h"

#include "platform/core/memory.h"
#include "platform/core/message_boxes.h"
#include "preprocess/expression.h"
#include "preprocess/preprocess_error.h"
#include "preprocess/symbol.h"
#include "tests/preprocess/expression_shape.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace znl {

using enum DirectiveKind;
namespace {

using testing::shape;



/// The macro of a `#define` in one line: `name(params) "text" = value`.
std::string describeMacro(const SYMBOL* macro) {
    // The one-line form is built in a fixed order (name, parameters, body text, value), and the
    // expected operands in the tables are compared with it character by character.
    std::string text = macro->name;
    // This asks for the macro form, not the parameter count, so an empty parameter list still
    // shows its parentheses: `#define X()` gives "X()" and `#define X` gives "X".
    if (macro->isFunctionLike()) {
        text += "(";
        for (std::uint32_t i = 0; i < macro->parameters->count(); ++i)
            text += (i ? "," : "") + std::string((*macro->parameters)[i]->name);
        text += ")";
    }
    // A macro without a body has no definition text, so this part is left out. Quotes in the body
    // are not escaped: the body `"str" tail` shows as `S ""str" tail"`.
    if (macro->definitionText)
        text += std::string(" \"") + macro->definitionText.get() + "\"";
    // A body of literals is read as its constant.
    if (macro->kind() == kExpressionValue)
        text += " = " + shape(macro->expression());
    else if (macro->hasConstant())
        text += " = " + std::to_string(macro->constantValue());
    // A body that is neither an expression nor a constant ends after its text. `#define X 1 2`
    // gives `X "1 2"` without a " = " part.
    return text;
}

/// The operand of a directive in one line; "-" when it is missing.
std::string describeOperand(const DIRECTIVE& directive) {
    // The kind decides which accessor of the record is read, so a new kind with an operand needs
    // its own case here; otherwise it shows as "-".
    switch (directive.kind) {
    case DIR_IF:
    case DIR_ELIF:
        // The expression is null after a parse error, as in `#if 1 2`, and after running out of
        // memory. Both show as "-".
        return directive.expression() ? shape(directive.expression()) : "-";
    case DIR_IFDEF:
    case DIR_IFNDEF:
    case DIR_UNDEF:
        return directive.name() ? directive.name() : "-";
    case DIR_DEFINE:
        return directive.macro() ? describeMacro(directive.macro()) : "-";
    case DIR_INCLUDE_USER:
    case DIR_INCLUDE_SYSTEM:
        // An empty file name is not a missing one: `#include ""` gives "" while the unterminated
        // `#include <a.h` gives "-".
        return directive.fileName() ? directive.fileName() : "-";
    case DIR_TEXT:
        // Closed blocks come first, then open ones, in the order in which they stand in a line: `}
        // else {` gives "1}1{".
        return std::to_string(directive.braces().closeCount) + "}" +
               std::to_string(directive.braces().openCount) + "{";
    default:
        return "-";
    }
}

/// One parsed logical line, as the tests compare it.
struct Logical {
    // The physical number of the line on which the logical line starts, even when several lines
    // were joined.
    std::uint32_t firstLine;
    // The attributed number of that same first line; it differs from firstLine when scan() is
    // given a base other than 0.
    std::uint32_t line;
    std::string text;
    DirectiveKind kind;
    std::string operand;
    std::string message;
};

/// Feeds `lines` as physical lines 1, 2, … (attributed lines `attributedBase` + 1, …) and parses
/// every logical line completed on the way.
std::vector<Logical> scan(std::initializer_list<const char*> lines, bool countBraces = false,
                          std::uint32_t attributedBase = 0, bool cplusplusFullMode = false) {
    Owned<SOURCE_SCANNER> scanner(createScanner(countBraces));
    // One argument sets both flags, so raw strings are recognised in the tests only together with
    // full mode.
    scanner->fullMode = scanner->rawStrings = cplusplusFullMode;
    std::vector<Logical> logical;
    std::uint32_t physical = 0;
    for (const char* line : lines) {
        ++physical;
        if (!addPhysicalLine(*scanner, line, physical, static_cast<std::uint32_t>(attributedBase + physical)))
            continue;
        // Parsing comes before the next physical line is added, because it takes the finished text
        // out of the scanner and leaves it ready for a new logical line.
        Owned<DIRECTIVE> directive(parseLogicalLine(*scanner));
        EXPECT_EQ(scanner->text, nullptr) << "the text moves into the record";
        EXPECT_EQ(directive->errorText, directive->text);
        // The text is copied into a string since the record is destroyed at the end of this round.
        // A null text becomes "<null>", because a std::string must not be built from a null
        // pointer.
        logical.push_back({directive->firstLine, directive->line, directive->text ? directive->text : "<null>",
                           directive->kind, describeOperand(*directive),
                           messageOf(directive->error)});
    }
    // Without this check, a test input that ends in a backslash or an open comment would lose its
    // last logical line unnoticed.
    EXPECT_FALSE(scanner->continued) << "the last logical line is complete";
    return logical;
}

// Keeps only the joined texts, for tests that are about joining and not about directives.
std::vector<std::string> texts(const std::vector<Logical>& logical) {
    std::vector<std::string> result;
    for (const Logical& line : logical)
        result.push_back(line.text);
    return result;
}

/// The directive of a one-line logical line.
Logical scanOne(const char* line, bool countBraces = false) {
    std::vector<Logical> logical = scan({line}, countBraces);
    // front() on an empty vector is undefined, so a line that completes nothing yields a
    // value-initialised record instead.
    return logical.empty() ? Logical{} : logical.front();
}

// ---- Logical lines -------------------------------------------------------------------------------

struct JoinCase {
    const char* name;
    // An initializer_list refers to its array without owning it. The tables are arrays at
    // namespace scope, so the arrays behind these lists live as long as the tables do.
    std::initializer_list<const char*> physical;
    std::vector<std::string> logical;
};

const JoinCase kJoinCases[] = {
    {"separate lines", {"a", "", "b"}, {"a", "", "b"}},
    {"backslash continuation", {"#define A 1 \\", "   + 2"}, {"#define A 1 \n+ 2"}},
    {"blanks after the backslash", {"a \\ \t ", "b"}, {"a \nb"}},
    {"a carriage return after the backslash", {"a \\\r", "b"}, {"a \nb"}},
    {"a backslash before text", {"a \\ x", "b"}, {"a \\ x", "b"}},
    {"a backslash line alone", {"a \\", "\\", "b"}, {"a \n\nb"}},
    {"comment over four lines", {"a /* one", "two", "three", "four */ b", "c"}, {"a  b", "c"}},
    {"blanks inside a comment join are kept", {"x /* c", "   */   y"}, {"x    y"}},
    {"slash star slash opens only", {"x /*/ y", "z */w"}, {"x w"}},
    {"line comment", {"s = 1; // note"}, {"s = 1; "}},
    {"line comment in a string", {"s = \"//\"; // c"}, {"s = \"//\"; "}},
    {"quote in a char literal", {"c = '\"'; /* c */ d"}, {"c = '\"';  d"}},
    {"two comments", {"a/*1*/b/*2*/c"}, {"abc"}},
    {"continuation after a comment", {"a /* c */ \\", "b"}, {"a  \nb"}},
    {"comment, then continuation", {"a /* x", "y */ b \\", "c"}, {"a  b \nc"}},
    {"a comment hides its backslash", {"a // c \\", "b"}, {"a ", "b"}},
    {"a continued line ends in a comment", {"#define X \\", "/* c */", "y"}, {"#define X \n", "y"}},
};

TEST(ScannerLogicalLines, JoinsContinuationsAndCommentsAndDropsComments) {
    for (const JoinCase& c : kJoinCases)
        EXPECT_EQ(texts(scan(c.physical)), c.logical) << c.name;
}

// Inside a raw string physical lines are joined by a newline with nothing dropped: the backslash
// at a line end and the blanks that start the next line both stay. Only the closing parenthesis
// with the same delimiter ends the string, so in `R"x()" )x"` the first `)"` is still content. In
// a directive a raw string does not hold the line open, so `#define M R"(m` is complete by itself.
const JoinCase kRawStringCases[] = {
    {"a raw string spans lines, directives and comments in it are text",
     {"s = R\"(a", "#define X", "/* b", ")\";", "c"}, {"s = R\"(a\n#define X\n/* b\n)\";", "c"}},
    {"a backslash at a line end inside is no splice", {"s = R\"(a \\", "  b)\";"}, {"s = R\"(a \\\n  b)\";"}},
    {"only the delimited close ends it", {"s = R\"x()\" )x\"; // c"}, {"s = R\"x()\" )x\"; "}},
    {"a comment inside is text", {"s = R\"(/* x */ // y)\";"}, {"s = R\"(/* x */ // y)\";"}},
    {"with a prefix", {"a = u8R\"(x", ")\" LR\"(", ")\" uR\"(", ")\" UR\"(", ")\";"},
     {"a = u8R\"(x\n)\" LR\"(\n)\" uR\"(\n)\" UR\"(\n)\";"}},
    {"an identifier ending in R opens none", {"FOOR\"(x\";", "y"}, {"FOOR\"(x\";", "y"}},
    {"in a comment or a string it opens none", {"// R\"(", "\"R\\\"(\" /* R\"( */", "y"}, {"", "\"R\\\"(\" ", "y"}},
    {"an invalid delimiter opens none", {"s = R\"a b(", "y"}, {"s = R\"a b(", "y"}},
    {"in a directive it ends with the line", {"#define M R\"(m", ")\""}, {"#define M R\"(m", ")\""}},
};

TEST(ScannerLogicalLines, CppRawStringsInFullMode) {
    for (const JoinCase& c : kRawStringCases)
        EXPECT_EQ(texts(scan(c.physical, false, 0, true)), c.logical) << c.name;
    // In C they are no raw strings.
    EXPECT_EQ(texts(scan({"s = R\"(a", "#define X", ")\";"})).size(), 3u);
}

TEST(ScannerLogicalLines, CarryTheFirstPhysicalLineAndItsAttributedLine) {
    const std::vector<Logical> logical = scan({"a /* x", "y */", "b \\", "c", "d"}, false, 100);
    ASSERT_EQ(logical.size(), 3u);
    EXPECT_EQ(logical[0].firstLine, 1);
    EXPECT_EQ(logical[0].line, 101);
    EXPECT_EQ(logical[1].firstLine, 3);
    EXPECT_EQ(logical[1].line, 103);
    EXPECT_EQ(logical[2].firstLine, 5);
}

TEST(ScannerLogicalLines, AnUnfinishedLogicalLineStaysOpen) {
    for (const char* last : {"a \\", "a /* b", "/*/"}) {
        Owned<SOURCE_SCANNER> scanner(createScanner(false));
        EXPECT_FALSE(addPhysicalLine(*scanner, last, 1, 1)) << last;
        EXPECT_TRUE(scanner->continued) << last;
    }
}

TEST(ScannerLogicalLines, ACarriageReturnFileReadsLikeALineFeedFile) {
    // Seven physical lines make five logical ones: the continued define, the declaration after the
    // two-line comment, `#if A`, the brace and `#endif`. Continuation, comment end, expression and
    // brace count thus all meet a line end.
    const std::string source = "#define A 1 \\\n  + 2\n/* x\n */ int y; // z\n#if A\n{\n#endif\n";
    std::string crlf;
    for (char c : source)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    testing::TempDir dir;
    testing::ScriptedUi ui;
    std::vector<std::string> results[2];
    const std::string paths[2] = {dir.write("lf.c", source), dir.write("crlf.c", crlf)};
    for (int file = 0; file < 2; ++file) {
        TEXT_FILE text(8);
        ASSERT_EQ(text.open(paths[file]), 0);
        // Each file gets its own scanner, so no state is carried from the first reading into the
        // second.
        Owned<SOURCE_SCANNER> scanner(createScanner(true));
        for (std::uint32_t line = 1; line <= text.lineCount(); ++line) {
            if (!addPhysicalLine(*scanner, text.lineText(line), line, line))
                continue;
            Owned<DIRECTIVE> directive(parseLogicalLine(*scanner));
            // Text, kind and operand go into one string, so a difference in any of them makes the
            // two lists unequal.
            results[file].push_back(std::string(directive->text) + "|" + std::to_string(static_cast<unsigned>(directive->kind)) + "|" +
                                    describeOperand(*directive));
        }
    }
    EXPECT_EQ(results[1], results[0]);
    // Two empty lists would be equal as well; the count shows that lines were really read.
    EXPECT_EQ(results[0].size(), 5u);
}

// ---- Directives ----------------------------------------------------------------------------------

struct DirectiveCase {
    const char* text;
    DirectiveKind kind;
    // Written as describeOperand() returns it, with "-" for a missing operand.
    const char* operand;
    const char* message; ///< "" for none
    const char* shown;   ///< the text with its error marker (written `?` here); null: unchanged
};

// A keyword must end where the name ends, so `#includes` and `#ifdef_X` are DIR_OTHER. A missing
// operand keeps the kind for `#ifdef`, `#if` and `#define`, but `#include` without a quote or
// angle bracket falls back to DIR_OTHER. An unmatched `)` after a complete operand is reported
// while the operand stays. For a macro, the blank after the name decides: `X (a)` has the body
// "(a)", `X(a)` has a parameter. A body that does not parse as an expression is no error.
const DirectiveCase kDirectiveCases[] = {
    {"int x;", DIR_TEXT, "0}0{", "", nullptr},
    {"", DIR_TEXT, "0}0{", "", nullptr},
    {"  # ", DIR_OTHER, "-", "", nullptr},
    {"#pragma once", DIR_OTHER, "-", "", nullptr},
    {"#includes", DIR_OTHER, "-", "", nullptr},
    {"#elsewhere", DIR_OTHER, "-", "", nullptr},
    {"#ifdef_X", DIR_OTHER, "-", "", nullptr},
    {"#include_next <a.h>", DIR_OTHER, "-", "", nullptr},
    // #include
    {" #  include <stdio.h>", DIR_INCLUDE_SYSTEM, "stdio.h", "", nullptr},
    {"#include\"a b.h\"", DIR_INCLUDE_USER, "a b.h", "", nullptr},
    {"#include \"\"", DIR_INCLUDE_USER, "", "", nullptr},
    {"#include <a.h", DIR_INCLUDE_SYSTEM, "-", "", nullptr},
    {"#include \"a.h", DIR_INCLUDE_USER, "-", "", nullptr},
    {"#include", DIR_OTHER, "-", "Expecting file name.", nullptr},
    {"#include   ", DIR_OTHER, "-", "Expecting file name.", nullptr},
    {"#include FILE", DIR_OTHER, "-", "Expecting '<' or '\"'.", "#include ?ILE"},
    {"#include <a.h> )", DIR_INCLUDE_SYSTEM, "a.h", "Unmatched ')'.", "#include <a.h> ?"},
    // names
    {"#ifdef X", DIR_IFDEF, "X", "", nullptr},
    {"#ifndef\tX_1 junk", DIR_IFNDEF, "X_1", "", nullptr},
    {"#undef _x", DIR_UNDEF, "_x", "", nullptr},
    {"#ifdef", DIR_IFDEF, "-", "Expecting symbol.", nullptr},
    {"#undef ", DIR_UNDEF, "-", "Expecting symbol.", nullptr},
    {"#ifndef 1A", DIR_IFNDEF, "-", "Expecting symbol.", "#ifndef ?A"},
    {"#ifdef X )", DIR_IFDEF, "X", "Unmatched ')'.", "#ifdef X ?"},
    // #else, #endif
    {"#else", DIR_ELSE, "-", "", nullptr},
    {"#endif X", DIR_ENDIF, "-", "", nullptr},
    {"#else )", DIR_ELSE, "-", "Unmatched ')'.", "#else ?"},
    {"#endif)", DIR_ENDIF, "-", "Unmatched ')'.", "#endif?"},
    // #if, #elif
    {"#if A && B", DIR_IF, "(A && B)", "", nullptr},
    {"#elif defined(X) || 2", DIR_ELIF, "(defined:X || 2)", "", nullptr},
    {"#if", DIR_IF, "-", "Expecting expression.", nullptr},
    {"#elif  ", DIR_ELIF, "-", "Expecting expression.", nullptr},
    {"#if )", DIR_IF, "-", "Expecting expression.", "#if ?"},
    {"#if (1))", DIR_IF, "1", "Unmatched ')'.", "#if (1)?"},
    {"#if 1 2", DIR_IF, "-", "Expecting binary operator.", "#if 1 ?"},
    // #define
    {"#define X", DIR_DEFINE, "X", "", nullptr},
    {"#define X 1", DIR_DEFINE, "X \"1\" = 1", "", nullptr},
    {"#define  X   a + 1  ", DIR_DEFINE, "X \"a + 1  \" = (a + 1)", "", nullptr},
    {"#define X (a)", DIR_DEFINE, "X \"(a)\" = a", "", nullptr},
    {"#define X(a) a", DIR_DEFINE, "X(a) \"a\" = a", "", nullptr},
    {"#define X(a)", DIR_DEFINE, "X(a)", "", nullptr},
    {"#define X()", DIR_DEFINE, "X()", "", nullptr},
    {"#define F( a , b )a*b", DIR_DEFINE, "F(a,b) \"a*b\" = (a * b)", "", nullptr},
    {"#define S \"str\" tail", DIR_DEFINE, "S \"\"str\" tail\"", "", nullptr},
    {"#define X 1 2", DIR_DEFINE, "X \"1 2\"", "", nullptr},
    {"#define RPAREN )", DIR_DEFINE, "RPAREN \")\"", "", nullptr},
    {"#define", DIR_DEFINE, "-", "Expecting symbol.", nullptr},
    {"#define 2X 1", DIR_DEFINE, "-", "Expecting symbol.", "#define ?X 1"},
    {"#define F(", DIR_DEFINE, "-", "Expecting ')' or a symbol", nullptr},
    {"#define F(  ", DIR_DEFINE, "-", "Expecting ')' or a symbol", nullptr},
    {"#define F(1)", DIR_DEFINE, "-", "Expecting symbol.", "#define F(?)"},
    {"#define F(a,) a", DIR_DEFINE, "-", "Expecting symbol.", "#define F(a,? a"},
    {"#define F(a,", DIR_DEFINE, "-", "Expecting symbol.", nullptr},
    {"#define F(a b) x", DIR_DEFINE, "-", "Expecting ',' or ')'.", "#define F(a ?) x"},
    {"#define F(a", DIR_DEFINE, "-", "Expecting ',' or ')'.", nullptr},
};

TEST(ScannerDirectives, ParseKindOperandAndMessage) {
    for (const DirectiveCase& c : kDirectiveCases) {
        const Logical parsed = scanOne(c.text);
        EXPECT_EQ(parsed.kind, c.kind) << c.text;
        EXPECT_EQ(parsed.operand, c.operand) << c.text;
        EXPECT_EQ(parsed.message, c.message) << c.text;
        std::string shown = c.shown ? c.shown : c.text;
        // An error at the end of the text has no character to mark, so such cases leave `shown`
        // null. Each text given here must contain a `?`, since find() would otherwise return npos
        // and the index would be out of range.
        if (c.shown)
            shown[shown.find('?')] = kErrorMarker;
        EXPECT_EQ(parsed.text, shown) << c.text << ": the marker replaces one character or none";
    }
}

TEST(ScannerDirectives, LeaveTheParseErrorStateAsTheRecordsError) {
    Owned<SOURCE_SCANNER> scanner(createScanner(false));
    addPhysicalLine(*scanner, "#define F(a b)", 1, 1);
    Owned<DIRECTIVE> directive(parseLogicalLine(*scanner));
    EXPECT_EQ(scanner->error.code, directive->error);
    EXPECT_EQ(scanner->error.code, PreprocessError::ExpectingCommaOrParenthesis);
    // Offset 12 in `#define F(a b)` is the `b`, where a comma or parenthesis was expected. The
    // position points into the text that the record now holds.
    EXPECT_EQ(scanner->error.position, directive->text + 12);

    // The scanner still carries the error of the first line here, so this also shows that parsing
    // the next line resets it.
    addPhysicalLine(*scanner, "#define X 1 2", 2, 2);
    directive = parseLogicalLine(*scanner);
    EXPECT_FALSE(scanner->error.failed()) << "a body that does not parse leaves no error";
}

TEST(ScannerDirectives, ADefineSpanningLinesGetsTheJoinedBody) {
    // The first newline falls inside the parameter list, where it counts as a blank. The second
    // falls inside the body and stays in its text, and the expression parser reads across it.
    const std::vector<Logical> logical = scan({"#define SUM(a, \\", "  b) /* the sum */ (a \\", "+ b)"});
    ASSERT_EQ(logical.size(), 1u);
    EXPECT_EQ(logical[0].kind, DIR_DEFINE);
    EXPECT_EQ(logical[0].operand, "SUM(a,b) \"(a \n+ b)\" = (a + b)");
}

// ---- Braces --------------------------------------------------------------------------------------

struct BraceCase {
    std::initializer_list<const char*> physical;
    const char* counts; ///< of the one logical line: closed earlier blocks, then still open
};

// A closing brace first cancels an open one of the same logical line; only without one does it
// count as closing an earlier block. In `} { } {` the first brace closes an earlier block, the
// middle pair cancels out and the last stays open, which gives "1}1{". Counts run across joined
// lines, so `f() { \` followed by `}` gives "0}0{".
const BraceCase kBraceCases[] = {
    {{"} else {"}, "1}1{"},
    {{"{ }"}, "0}0{"},
    {{"} }"}, "2}0{"},
    {{"{ { }"}, "0}1{"},
    {{"} { } {"}, "1}1{"},
    {{"c = '{'; s = \"}{\"; t = '}';"}, "0}0{"},
    {{"c = '\\''; {"}, "0}1{"},
    {{"x /* { */ y // }"}, "0}0{"},
    {{"a /* {", "} */ {"}, "0}1{"},
    {{"f() { \\", "}"}, "0}0{"},
};

TEST(ScannerBraces, CountBlocksClosedAndOpenedOutsideLiteralsAndComments) {
    for (const BraceCase& c : kBraceCases) {
        const std::vector<Logical> logical = scan(c.physical, true);
        // This must stop the test on failure, since the checks below read element 0.
        ASSERT_EQ(logical.size(), 1u) << *c.physical.begin();
        EXPECT_EQ(logical[0].kind, DIR_TEXT) << *c.physical.begin();
        EXPECT_EQ(logical[0].operand, c.counts) << *c.physical.begin();
    }
}

TEST(ScannerBraces, InRawStringsAreText) {
    EXPECT_EQ(scan({"s = R\"({)\"; {"}, true, 0, true)[0].operand, "0}1{");
    // The quote and both braces up to `)"` are content of the raw string, although it spans two
    // lines. Only the last brace counts, as closing an earlier block.
    EXPECT_EQ(scan({"s = R\"(\"}", "{)\"; }"}, true, 0, true)[0].operand, "1}0{");
}

TEST(ScannerBraces, AreNotCountedWithoutBraceCountingNorInDirectives) {
    EXPECT_EQ(scanOne("} {", false).operand, "0}0{");
    // Counting is switched on here, yet the brace belongs to the macro body: the record holds a
    // macro instead of counts.
    const Logical define = scanOne("#define BEGIN {", true);
    EXPECT_EQ(define.kind, DIR_DEFINE);
    EXPECT_EQ(define.operand, "BEGIN \"{\"");
}

// ---- Memory exhaustion ---------------------------------------------------------------------------

TEST(ScannerOutOfMemory, AFailedLineIsCompleteAndReportsOutOfMemory) {
    allocation_faults::Scope faults;
    Owned<SOURCE_SCANNER> scanner(createScanner(false));
    // The first line succeeds and leaves the logical line open, so the failure below strikes while
    // there is text to lose.
    ASSERT_FALSE(addPhysicalLine(*scanner, "a \\", 1, 1));
    allocation_faults::failRequest(1); // growing the text for the long second line
    // A failed line is returned as complete, so that the caller goes on to parse it and receives
    // the error in a record instead of waiting for more lines.
    EXPECT_TRUE(addPhysicalLine(*scanner, "a second line that needs more room", 2, 2));
    EXPECT_FALSE(scanner->continued);
    EXPECT_EQ(scanner->text, nullptr);
    Owned<DIRECTIVE> directive(parseLogicalLine(*scanner));
    ASSERT_NE(directive, nullptr);
    // Only one request was made to fail, so the record itself can be allocated and carries the
    // error without text or operand.
    EXPECT_EQ(directive->kind, DIR_OTHER);
    EXPECT_EQ(directive->error, PreprocessError::OutOfMemory);
    EXPECT_EQ(directive->text, nullptr);
    EXPECT_EQ(directive->firstLine, 1);

    ASSERT_TRUE(addPhysicalLine(*scanner, "#else", 3, 3)) << "the next line reads normally";
    directive = parseLogicalLine(*scanner);
    EXPECT_EQ(directive->kind, DIR_ELSE);
    EXPECT_EQ(directive->error, PreprocessError::None);
}

TEST(ScannerOutOfMemory, ARecordThatCannotBeMadeIsNullAndTakesTheText) {
    allocation_faults::Scope faults;
    Owned<SOURCE_SCANNER> scanner(createScanner(false));
    // The line is added before the fault is armed, so the request that fails is the parser's first
    // one, for the record itself.
    ASSERT_TRUE(addPhysicalLine(*scanner, "int x;", 1, 1));
    allocation_faults::failRequest(1);
    EXPECT_EQ(parseLogicalLine(*scanner), nullptr);
    // The text is given up even without a record to hold it, so the scanner does not keep a
    // finished line.
    EXPECT_EQ(scanner->text, nullptr);

    allocation_faults::failRequest(1);
    EXPECT_EQ(createScanner(true), nullptr);
}

/// Every allocation of parsing a directive fails in turn: the record then reports "Out of memory!"
/// with no operand (or is null when the record itself could not be made), and nothing leaks.
TEST(ScannerOutOfMemory, EachAllocationOfAnOperandFailsCleanly) {
    // The lines cover the different operands: a file name, a symbol, an expression, a macro with
    // parameters and an expression body, one whose body does not parse, and one with neither
    // parameters nor body.
    const char* const lines[] = {
        "#include <stdio.h>", "#ifdef NAME", "#if A + 1 && defined(B)",
        "#define F(a, b) ((a) + (b))", "#define S \"no expression\"", "#define E()",
    };
    for (const char* line : lines) {
        // The expected operand comes from an undisturbed run, made before any fault is armed.
        const Logical expected = scanOne(line);
        // The loop needs no upper bound: once the number exceeds the allocations that parsing
        // makes, the parse succeeds and the loop is left.
        for (unsigned long request = 1;; ++request) {
            allocation_faults::Scope faults;
            // Scanner and line are made before the fault is armed, so request 1 is the first
            // allocation of parsing in every round.
            Owned<SOURCE_SCANNER> scanner(createScanner(false));
            ASSERT_TRUE(addPhysicalLine(*scanner, line, 1, 1));
            allocation_faults::failRequest(request);
            Owned<DIRECTIVE> directive(parseLogicalLine(*scanner));
            // In the last round the armed request was never reached; disarming keeps it from
            // striking a later allocation.
            allocation_faults::disarm();
            // Without a record there is nothing to check, so the next request is tried.
            if (!directive)
                continue;
            if (directive->error == PreprocessError::None) { // every request has been failed once
                EXPECT_EQ(describeOperand(*directive), expected.operand) << line;
                // Success at request 2 would mean that parsing allocates just once, for the
                // record, and that no failure of an operand was tested.
                EXPECT_GT(request, 2u) << line << ": the operand allocates";
                break;
            }
            EXPECT_EQ(directive->error, PreprocessError::OutOfMemory) << line << " request " << request;
            // An operand that was only partly built must not show up in the record.
            EXPECT_EQ(describeOperand(*directive), "-") << line << " request " << request;
        }
    }
}

} // namespace
} // namespace znl
