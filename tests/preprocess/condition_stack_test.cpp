// The conditional stack fed with hand-built directive records: line states of every transition,
// the questions and notes with their answers, the actions on included lines and the report text.
#include "preprocess/condition_stack.h"

#include "macro_fixture.h"
#include "platform/core/memory.h"
#include "preprocess/ui_run_questions.h"
#include "preprocess/directive.h"
#include "preprocess/expression_parser.h"
#include "preprocess/heap_text.h"
#include "preprocess/preprocess_error.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace znl {

using enum DirectiveKind;
namespace {

using testing::ScriptedUi;

constexpr const char* kFile = "/src/main.c";

/// One source line in the tests' notation: "#keyword operand" or plain text. An operand written
/// as "?" stands for one that could not be parsed (the record carries `error` and no operand).
struct Line {
    const char* source;
    PreprocessError error = PreprocessError::None;
};

/// A directive record built by hand, the way the scanner would build it for `line`.
Owned<DIRECTIVE> build(const Line& line, std::uint32_t physical, std::uint32_t attributed) {
    Owned<DIRECTIVE> directive = createDirective(line.source, std::strlen(line.source));
    directive->firstLine = physical;
    directive->line = attributed;
    directive->errorText = directive->text;
    directive->error = line.error;
    const std::string source = line.source;
    if (source.empty() || source[0] != '#') {
        directive->kind = DIR_TEXT;
        return directive;
    }
    // The first blank alone splits the line: #define N 2*3 gives define and N 2*3, and the operand
    // is split again below. With no blank, as in #else, the rest of the line is the keyword and
    // the operand is empty.
    const auto blank = source.find(' ');
    const std::string keyword = source.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
    const std::string operand = blank == std::string::npos ? "" : source.substr(blank + 1);
    const bool missing = operand.empty() || operand == "?";
    struct Keyword {
        const char* word;
        DirectiveKind kind;
    };
    const Keyword keywords[] = {{"if", DIR_IF},         {"elif", DIR_ELIF},     {"else", DIR_ELSE},
                                {"endif", DIR_ENDIF},   {"ifdef", DIR_IFDEF},   {"ifndef", DIR_IFNDEF},
                                {"define", DIR_DEFINE}, {"undef", DIR_UNDEF},   {"include", DIR_INCLUDE_USER},
                                {"sysinclude", DIR_INCLUDE_SYSTEM}};
    for (const Keyword& k : keywords)
        if (keyword == k.word)
            directive->kind = k.kind;
    switch (directive->kind) {
    case DIR_IF:
    case DIR_ELIF:
        if (!missing) {
            // blank is a real position here, because an operand that is not missing needs one. For
            // #if 0 it is 3, and parsing starts at 4, the digit. If parsing fails, the operand
            // stays unset and the error remains the one from the Line.
            const char* cursor = directive->text + blank + 1;
            ParseError error;
            if (ExpressionTree condition = parseExpression(&cursor, error))
                directive->operand = std::move(condition);
        }
        break;
    case DIR_IFDEF:
    case DIR_IFNDEF:
    case DIR_UNDEF:
        if (!missing)
            directive->operand = NameRecord{copyText(operand.c_str())};
        break;
    case DIR_DEFINE:
        if (!missing) {
            // A macro without a body gets a null body, not an empty one: INNER gives INNER and
            // null, while N 2*3 gives N and 2*3.
            const auto space = operand.find(' ');
            const std::string macro = operand.substr(0, space);
            directive->operand =
                testing::makeMacro(macro.c_str(), space == std::string::npos ? nullptr : operand.c_str() + space + 1);
        }
        break;
    case DIR_INCLUDE_USER:
    case DIR_INCLUDE_SYSTEM:
        if (!missing)
            directive->operand = copyText(operand.c_str());
        break;
    default:
        break;
    }
    return directive;
}

/// Every include the stack carried out, as "name@attributed line".
std::vector<std::string> includesSeen;
bool includeAnswer = true;

struct RecordingIncludes final : IncludeProcessor {
    bool processInclude(const char* fileName, SYMBOL_TABLE&, std::uint32_t attributedLine, bool, bool) override {
        includesSeen.push_back(std::string(fileName) + "@" + std::to_string(attributedLine));
        return includeAnswer;
    }
} recordInclude;

/// Feeds `lines` as a top-level file and returns one character per line: 'I' included, '.'
/// excluded, and after the line that stopped the processing nothing more.
struct Feed {
    std::string states;
    bool stopped = false;
};

// An attributedLine of 0 attributes each line to itself; another value attributes the whole file
// to that one top-level line. By default user includes are carried out and system includes are
// not.
Feed feed(SYMBOL_TABLE& table, const std::vector<Line>& lines, std::uint32_t attributedLine = 0,
          bool includeUser = true, bool includeSystem = false) {
    // The stack needs the number of lines to recognise the last one: a group still open there is
    // reported while that line is processed, with no separate call for the end of the file.
    CONDITION_STACK stack(table, includeUser, includeSystem, kFile, static_cast<std::uint32_t>(lines.size()),
                          &recordInclude, uiRunQuestions());
    Feed result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto physical = static_cast<std::uint32_t>(i + 1);
        const Owned<DIRECTIVE> directive = build(lines[i], physical, attributedLine ? attributedLine : physical);
        table.setCurrentLine(physical);
        const LineDecision decision = stack.processDirective(*directive, physical);
            result.states += decision.included ? 'I' : '.';
        if (!decision.goOn) {
            result.stopped = true;
            break;
        }
    }
    return result;
}

/// A table with the top-level file entered, as a run has it while processing.
Owned<SYMBOL_TABLE> runTable() {
    Owned<SYMBOL_TABLE> table = SYMBOL_TABLE::create(0, 0);
    table->enterFile(kFile);
    return table;
}

struct StateCase {
    const char* name;
    std::vector<Line> lines;
    const char* states;
    // Taken by the boxes in order. A note such as "Unexpected ELSE." shows a box but needs no
    // answer, so there can be more messages than answers.
    std::vector<BoxAnswer> answers;
    /// The messages of the boxes shown, in order.
    std::vector<const char*> messages;
    bool stopped;
};

TEST(ConditionStack, LineStatesOfEveryTransition) {
    const Line badIf{"#if ?", PreprocessError::ExpectingExpression};
    // In the first case #if 0 and a are dropped, #elif 1 is true but its own line is dropped, b is
    // kept, and the rest is dropped because a branch was already taken. In the case with #if
    // UNKNOWN(1) a single box appears: the inner condition is not evaluated, a is kept, b is
    // dropped, and the outer #endif is kept. Inside an excluded group, unreadable conditions still
    // raise boxes though their lines stay dropped.
    const StateCase cases[] = {
        {"elif chain takes only the first true branch",
         {{"#if 0"}, {"a"}, {"#elif 1"}, {"b"}, {"#elif 1"}, {"c"}, {"#else"}, {"d"}, {"#endif"}},
         "...I.....", {}, {}, false},
        {"else after a false if",
         {{"#if 0"}, {"a"}, {"#else"}, {"b"}, {"#endif"}, {"c"}}, "...I.I", {}, {}, false},
        {"nested groups inside an excluded group stay excluded",
         {{"#if 0"}, {"#if 1"}, {"a"}, {"#else"}, {"b"}, {"#endif"}, {"#elif 1"}, {"c"}, {"#endif"}},
         ".......I.", {}, {}, false},
        {"an unreadable if shows both branches and every directive line",
         {badIf, {"a"}, {"#elif 1"}, {"b"}, {"#else"}, {"c"}, {"#endif"}}, "IIIIIII", {BoxAnswer::Yes},
         {"Expecting expression."}, false},
        {"an if inside an undecided group takes its first branch unevaluated",
         {badIf, {"#if UNKNOWN(1)"}, {"a"}, {"#else"}, {"b"}, {"#endif"}, {"#endif"}}, "III...I", {BoxAnswer::Yes},
         {"Expecting expression."}, false},
        {"an unreadable elif after a false branch is undecided",
         {{"#if 0"}, {"a"}, {"#elif ?", PreprocessError::ExpectingExpression}, {"b"}, {"#else"}, {"c"}, {"#endif"}}, "..IIIII",
         {BoxAnswer::Yes}, {"Expecting expression."}, false},
        {"an unreadable condition inside an excluded group stays excluded",
         {{"#if 0"}, badIf, {"a"}, {"#elif ?", PreprocessError::ExpectingExpression}, {"b"}, {"#endif"}, {"#endif"}}, ".......",
         {BoxAnswer::Yes, BoxAnswer::Yes}, {"Expecting expression.", "Expecting expression."}, false},
        {"a parse error answered No stops on its line",
         {{"a"}, badIf, {"b"}}, "II", {BoxAnswer::No}, {"Expecting expression."}, true},
        {"ifdef and ifndef",
         {{"#ifdef DEFINED"}, {"a"}, {"#endif"}, {"#ifndef DEFINED"}, {"b"}, {"#else"}, {"c"}, {"#endif"}},
         ".I....I.", {}, {}, false},
        {"an expression that cannot be evaluated, treated as true",
         {{"#if F(1)"}, {"a"}, {"#else"}, {"b"}, {"#endif"}}, ".I...", {BoxAnswer::Yes},
         {"Don't know how to do evaluation."}, false},
        {"an expression that cannot be evaluated, treated as false",
         {{"#if F(1)"}, {"a"}, {"#else"}, {"b"}, {"#endif"}}, "...I.", {BoxAnswer::No},
         {"Don't know how to do evaluation."}, false},
        {"an expression that cannot be evaluated, aborted",
         {{"a"}, {"#if F(1)"}, {"b"}}, "I.", {BoxAnswer::Cancel}, {"Don't know how to do evaluation."}, true},
        {"a second else is a note and stops", {{"#if 1"}, {"#else"}, {"#else"}, {"a"}}, "..I", {},
         {"Unexpected ELSE."}, true},
        {"an elif after else is a note and stops", {{"#if 0"}, {"#else"}, {"#elif 1"}, {"a"}}, "..I", {},
         {"Unexpected ELIF."}, true},
        {"an else at the file level is a note and stops", {{"a"}, {"#else"}, {"b"}}, "II", {},
         {"Unexpected ELSE."}, true},
        {"an endif at the file level, going on", {{"#endif"}, {"a"}}, "II", {BoxAnswer::Yes},
         {"Unexpected ENDIF."}, false},
        {"an endif at the file level, stopping", {{"#endif"}, {"a"}}, "I", {BoxAnswer::No}, {"Unexpected ENDIF."},
         true},
        {"an open group at the end of the file, going on", {{"#if 1"}, {"a"}}, ".I", {BoxAnswer::Yes},
         {"Unexpected end of file."}, false},
        {"an open group at the end of the file, stopping", {{"#if 0"}, {"a"}}, "..", {BoxAnswer::No},
         {"Unexpected end of file."}, true},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        for (BoxAnswer answer : c.answers)
            ui.answer(answer);
        Owned<SYMBOL_TABLE> table(runTable());
        testing::define(*table, 0, "DEFINED");
        const Feed result = feed(*table, c.lines);
        EXPECT_EQ(result.states, c.states);
        EXPECT_EQ(result.stopped, c.stopped);
        ASSERT_EQ(ui.boxes.size(), c.messages.size());
        // The messages end with a full stop and the report adds another, so the text sought is
        // "ERROR: Expecting expression.." with two.
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_NE(ui.boxes[i].text.find(std::string("ERROR: ") + c.messages[i] + "."), std::string::npos)
                << ui.boxes[i].text;
    }
}

TEST(ConditionStack, GroupsNestAsDeepAsTheFileNestsThem) {
    // Past the 64 levels a fixed table once held: each level keeps its state while deeper ones
    // open and close.
    constexpr std::size_t depth = 5000;
    for (const std::size_t closed : {std::size_t{1}, depth / 2, depth}) {
        std::vector<Line> lines;
        for (std::size_t level = 1; level <= depth; ++level)
            lines.push_back(Line{level == closed ? "#if 0" : "#if 1"});
        lines.push_back(Line{"inner"});
        for (std::size_t level = depth; level >= 1; --level) {
            lines.push_back(Line{"#endif"});
            // After this #endif the open levels are 1 to level - 1, and the text is hidden while
            // the false level is among them. With closed at 2500, the line after the #endif of
            // level 2501 is hidden and the one after that of level 2500 is shown.
            lines.push_back(Line{level - 1 >= closed ? "hidden" : "shown"});
        }
        ScriptedUi ui;
        Owned<SYMBOL_TABLE> table(runTable());
        const Feed result = feed(*table, lines);
        EXPECT_FALSE(result.stopped) << closed;
        EXPECT_TRUE(ui.boxes.empty()) << closed;
        ASSERT_EQ(result.states.size(), lines.size()) << closed;
        EXPECT_EQ(result.states[depth], '.') << closed;
        // inner is at index 5000 and the first #endif at 5001, so the text lines start at 5002 and
        // take every second index.
        for (std::size_t k = depth + 2; k < lines.size(); k += 2)
            EXPECT_EQ(result.states[k], std::string(lines[k].source) == "shown" ? 'I' : '.') << closed << " line " << k;
    }
}

TEST(ConditionStack, DefinesAndUndefinesTakeEffectOnIncludedLinesOnly) {
    ScriptedUi ui;
    Owned<SYMBOL_TABLE> table(runTable());
    testing::define(*table, 0, "KEPT");
    const Feed result = feed(*table, {{"#if 0"},
                                      {"#define MADE 1"},
                                      {"#undef KEPT"},
                                      {"#endif"},
                                      {"#define N 2*3"},
                                      {"#if N == 6 && defined(KEPT) && !defined(MADE)"},
                                      {"a"},
                                      {"#endif"},
                                      {"#undef KEPT"},
                                      {"#ifdef KEPT"},
                                      {"b"},
                                      {"#endif"}});
    EXPECT_EQ(result.states, "....I.I.I...");
    EXPECT_TRUE(ui.boxes.empty());
    const SYMBOL* n = table->findInForce("N", 5);
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->hasConstant()) << "a body of literals is folded when it is defined";
    EXPECT_EQ(n->constantValue(), 6);
    EXPECT_EQ(n->definedAt.line, 5);
    EXPECT_EQ(table->findInForce("MADE", 12), nullptr);
    EXPECT_TRUE(table->isDefined("KEPT", 8));
    EXPECT_FALSE(table->isDefined("KEPT", 9));
}

TEST(ConditionStack, LinesOfAnIncludedFileCountAtTheIncludeLine) {
    ScriptedUi ui;
    Owned<SYMBOL_TABLE> table(runTable());
    // The lines of a file included at top-level line 7: conditions ask about line 7, definitions
    // keep their own physical line.
    table->setCurrentLine(7);
    table->enterFile("/src/inc.h");
    const Feed result = feed(*table, {{"#define INNER"}, {"#ifdef INNER"}, {"a"}, {"#endif"}}, 7);
    EXPECT_EQ(result.states, "I.I.");
    const SYMBOL* inner = table->findInForce("INNER", 7);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->definedAt.line, 1);
    EXPECT_EQ(table->topLevelLine(inner->definedAt, PositionKind::Definition), 7);
}

TEST(ConditionStack, ThePreincludeFileDefinesBeforeTheDocument) {
    ScriptedUi ui;
    Owned<SYMBOL_TABLE> table(SYMBOL_TABLE::create(0, 0)); // the preinclude file is not entered
    CONDITION_STACK stack(*table, true, true, "/src/pre.h", 1, &recordInclude, uiRunQuestions());
    const Owned<DIRECTIVE> directive = build(Line{"#define PRE 1"}, 1, 0);
    EXPECT_TRUE(stack.processDirective(*directive, 1).goOn);
    const SYMBOL* pre = table->findInForce("PRE", 0);
    ASSERT_NE(pre, nullptr);
    EXPECT_EQ(pre->definedAt.line, 0);
}

TEST(ConditionStack, IncludesAreCarriedOutByKindOnIncludedLinesWithTheAttributedLine) {
    ScriptedUi ui;
    Owned<SYMBOL_TABLE> table(runTable());
    includesSeen.clear();
    includeAnswer = true;
    // With the default flags the #sysinclude counts as an included line but is not carried out, so
    // system.h is missing from the record; skipped.h is missing because its line is excluded.
    Feed result = feed(*table, {{"#if 0"}, {"#include skipped.h"}, {"#endif"}, {"#include user.h"},
                                {"#sysinclude system.h"}});
    EXPECT_EQ(result.states, "...II");
    EXPECT_EQ(includesSeen, (std::vector<std::string>{"user.h@4"}));

    includesSeen.clear();
    ui.answerYes();
    result = feed(*table, {{"#include ?", PreprocessError::ExpectingFileName}, {"#sysinclude system.h"}}, 0, false, true);
    EXPECT_EQ(includesSeen, (std::vector<std::string>{"system.h@2"}));

    // An include whose processing says stop stops the including file.
    includesSeen.clear();
    includeAnswer = false;
    result = feed(*table, {{"#include a.h"}, {"b"}});
    EXPECT_EQ(result.states, "I");
    EXPECT_TRUE(result.stopped);
    includeAnswer = true;
}

TEST(ConditionStack, ACopiedTableIsOnlyRead) {
    ScriptedUi ui;
    Owned<SYMBOL_TABLE> table(runTable());
    table->setCurrentLine(3);
    table->enterFile("/src/inc.h");
    table->leaveFile("/src/inc.h");
    const IncludeContext context = table->findIncludeAtLine(3);
    ASSERT_TRUE(context);
    Owned<SYMBOL_TABLE> copy(SYMBOL_TABLE::copyForIncludedFile(context));
    ASSERT_NE(copy.get(), nullptr);
    includesSeen.clear();
    const std::uint32_t entries = copy->count();
    // The #define counts as an included line but is not carried out, so the #ifdef is false and a
    // is dropped. The #include is not passed on either, though user includes are on by default.
    const Feed result = feed(*copy, {{"#define LOCAL"}, {"#include x.h"}, {"#ifdef LOCAL"}, {"a"}, {"#endif"}});
    EXPECT_EQ(result.states, "II...");
    EXPECT_EQ(copy->count(), entries);
    EXPECT_TRUE(includesSeen.empty());
}

TEST(ConditionStack, AFailedDefineIsReportedAndStops) {
    ScriptedUi ui;
    Owned<SYMBOL_TABLE> table(runTable());
    // Told of two lines while one is fed, so the line is not the last and the end-of-file check
    // stays out of the test.
    CONDITION_STACK stack(*table, false, false, kFile, 2, &recordInclude, uiRunQuestions());
    const Owned<DIRECTIVE> directive = build(Line{"#define A 1"}, 1, 1);
    LineDecision decision{};
    {
        // Faults cover this one call: the record and the stack are built beforehand, since
        // building them may allocate too, and the scope closes before the checks run.
        allocation_faults::Scope faults;
        allocation_faults::failFrom(1);
        decision = stack.processDirective(*directive, 1);
    }
    EXPECT_FALSE(decision.goOn);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "ERROR");
    EXPECT_NE(ui.boxes[0].text.find("Failed to add symbol to symbol list! Properly memory problem."),
              std::string::npos);
}

TEST(ConditionReport, TextOfEachKind) {
    const LinePlace place{"/src/main.c", 3, 40};
    EXPECT_EQ(reportText(place, nullptr, "Unexpected ELSE.", ReportKind::Note),
              "FILE: /src/main.c  LINE: 3/40\nERROR: Unexpected ELSE..\nPlease note!");
    // The byte BF is not valid UTF-8 by itself and has to pass into the text unchanged.
    EXPECT_EQ(reportText(place, "#ifdef \xBF", "Expecting symbol.", ReportKind::YesNo),
              "FILE: /src/main.c  LINE: 3/40\n[#ifdef \xBF]\nERROR: Expecting symbol..\nIgnore error and continue?");
    EXPECT_EQ(reportText(place, "#if F(1)", "Don't know how to do evaluation.", ReportKind::Evaluation),
              "FILE: /src/main.c  LINE: 3/40\n[#if F(1)]\nERROR: Don't know how to do evaluation..\n"
              "YES: Treat expression as TRUE.\nNO: Treat expression as FALSE.\nCANCEL: Abort.");

    ScriptedUi ui;
    // Used in order: Cancel goes to the evaluation box and becomes Abort, No goes to the directive
    // error and becomes false. The third box is a note with an OK button and needs no answer.
    ui.answerCancel().answerNo();
    RunQuestions& questions = uiRunQuestions();
    EXPECT_EQ(questions.notEvaluable(place, "#if F(1)"), EvaluationAnswer::Abort);
    EXPECT_FALSE(questions.ignoreDirectiveError(place, PreprocessError::UnexpectedEndif, nullptr));
    questions.directiveRefused(place, PreprocessError::UnexpectedElse);
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].caption, "Question");
    EXPECT_EQ(ui.boxes[0].buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(ui.boxes[1].caption, "Question");
    EXPECT_EQ(ui.boxes[1].buttons, BoxButtons::YesNo);
    EXPECT_EQ(ui.boxes[2].caption, "ERROR");
    EXPECT_EQ(ui.boxes[2].buttons, BoxButtons::Ok);
}

} // namespace
} // namespace znl
