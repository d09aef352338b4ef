// The transitions of the conditional stack, one table of state × directive, and the directives
// carried out on included lines.
#include "preprocess/condition_stack.h"

#include "preprocess/assertions.h"
#include "preprocess/compiler_errors.h"
#include "preprocess/directive.h"
#include "preprocess/expression_eval.h"
#include "preprocess/full_mode.h"
#include "preprocess/pushed_macros.h"
#include "preprocess/run_questions.h"
#include "preprocess/scanner.h"
#include "preprocess/symbol_table.h"

#include <cstring>
#include <string>

namespace znl {

namespace {

using enum DirectiveKind;

/// What a group directive does to the innermost level.
enum class Step : std::uint8_t {
    Stay,
    ToDead,
    ToActive,
    /// Evaluate the condition: ACTIVE when true, SEARCHING when false, UNDECIDED when it cannot
    /// be read (the line then shows as included).
    ByCondition,
    /// ACTIVE when the condition can be read, UNDECIDED when not; nothing is evaluated.
    ByReadability,
    Pop,
};

struct Transition {
    Step step;
    bool included; ///< the directive's own line is included
};

/// Rows: the state of the innermost level (for `#if`, the level it opens inside). Columns: `#if`
/// (with `#ifdef`, `#ifndef`), `#elif`, `#else`, `#endif`. An `#if` pushes a level and applies
/// its step to the new one. Nothing inside an excluded group can be compiled, whatever its own
/// condition says, so an unreadable condition there does not make the group undecided; inside an
/// undecided group, which shows every branch, a new group takes its first branch unevaluated.
constexpr Transition kTransitions[4][4] = {
    /* DEAD      */ {{Step::ToDead, false}, {Step::Stay, false}, {Step::Stay, false}, {Step::Pop, false}},
    /* SEARCHING */ {{Step::ToDead, false}, {Step::ByCondition, false}, {Step::ToActive, false}, {Step::Pop, false}},
    /* ACTIVE    */ {{Step::ByCondition, false}, {Step::ToDead, false}, {Step::ToDead, false}, {Step::Pop, false}},
    /* UNDECIDED */ {{Step::ByReadability, true}, {Step::Stay, true}, {Step::Stay, true}, {Step::Pop, true}},
};

} // namespace

bool CONDITION_STACK::hasCondition(const DIRECTIVE& directive) const {
    switch (directive.kind) {
    case DIR_IF:
    case DIR_ELIF:
        if (directive.definedTest != DefinedTest::None)
            return directive.name() != nullptr;
        return full_ ? directive.condition != nullptr : directive.expression() != nullptr;
    case DIR_IFDEF:
    case DIR_IFNDEF:
        return directive.name() != nullptr;
    default:
        return false;
    }
}

bool CONDITION_STACK::skipped(const DIRECTIVE& directive) const {
    switch (directive.kind) {
    case DIR_ELIF: // evaluated only while the group still searches
        return depth_ > 0 && top().state != LevelState::SEARCHING && top().state != LevelState::UNDECIDED;
    case DIR_ELSE:
    case DIR_ENDIF:
        return depth_ > 0 && levels_[depth_ - 1].state < LevelState::ACTIVE;
    default:
        return !currentLevelIncludes();
    }
}

CONDITION_STACK::CONDITION_STACK(SYMBOL_TABLE& symbols, bool includeUser, bool includeSystem,
                                 const char* fileName, std::uint32_t lineCount, IncludeProcessor* includes,
                                 RunQuestions& questions)
    : symbols_(symbols), fileName_(fileName), lineCount_(lineCount), includeUser_(includeUser),
      includeSystem_(includeSystem), includes_(includes), questions_(questions) {
    levels_.push_back(Level{LevelState::ACTIVE, false, 0, ""});
}

LineDecision CONDITION_STACK::processDirective(const DIRECTIVE& directive, std::uint32_t lastLine) {
    physicalLine_ = directive.firstLine;
    attributedLine_ = directive.line;
    lastCondition_.reset();
    if (directive.error != PreprocessError::None && !(full_ && skipped(directive))) {
        if (recoversFrom(directive))
            reportMissingName(directive);
        else if (!askToGoOn(directive.error, quoted(directive)))
            return LineDecision{false, currentLevelIncludes()};
    }

    bool goOn = true;
    bool included = false;
    switch (directive.kind) {
    case DIR_IF:
    case DIR_IFDEF:
    case DIR_IFNDEF:
        goOn = follow(GroupDirective::If, directive, included);
        break;
    case DIR_ELIF:
        goOn = follow(GroupDirective::Elif, directive, included);
        break;
    case DIR_ELSE:
        goOn = follow(GroupDirective::Else, directive, included);
        break;
    case DIR_ENDIF:
        goOn = follow(GroupDirective::Endif, directive, included);
        break;
    case DIR_DEFINE:
    case DIR_UNDEF:
    case DIR_INCLUDE_USER:
    case DIR_INCLUDE_SYSTEM:
        included = currentLevelIncludes();
        if (included)
            goOn = carryOut(directive);
        break;
    default:
        included = currentLevelIncludes();
        if (included && directive.pragmaOnce && includes_ && !symbols_.isCopyForIncludedFile())
            includes_->markOnce(fileName_);
        if (included && directive.pragmaMacro != PragmaMacro::None)
            goOn = carryOutPragma(directive);
        if (included && directive.assertion != AssertionDirective::None)
            carryOutAssertion(directive);
        break;
    }
    if (stopped_)
        goOn = false;
    // Asked once, on the logical line that holds the last physical line, however many lines it spans.
    if (goOn && lastLine >= lineCount_ && depth_ > 0) {
        if (!full_ || !errors_)
            goOn = askToGoOn(PreprocessError::UnexpectedEndOfFile, nullptr);
        else // gcc names each group left open, innermost first, at the line that opened it
            for (std::uint32_t level = depth_; level > 0; --level)
                errors_->report(place(), levels_[level].line, std::string("unterminated #") + levels_[level].directive);
    }
    return LineDecision{goOn, included};
}

bool CONDITION_STACK::recoversFrom(const DIRECTIVE& directive) const {
    if (!full_ || !errors_ || directive.error != PreprocessError::ExpectingSymbol)
        return false;
    switch (directive.kind) {
    case DIR_IFDEF:
    case DIR_IFNDEF:
    case DIR_DEFINE:
    case DIR_UNDEF:
        return true;
    case DIR_ELIF: // `#elifdef` and `#elifndef`
        return directive.definedTest != DefinedTest::None;
    default:
        return false;
    }
}

void CONDITION_STACK::reportMissingName(const DIRECTIVE& directive) {
    // The scanner marks the character where a name should have started; at the end of the line
    // there is none to mark.
    const bool somethingElse = directive.errorText && std::strchr(directive.errorText, kErrorMarker);
    errors_->report(place(), somethingElse ? std::string("macro names must be identifiers")
                                           : "no macro name given in #" + std::string(directive.keyword) + " directive");
}

bool CONDITION_STACK::follow(GroupDirective group, const DIRECTIVE& directive, bool& included) {
    const bool opens = group == GroupDirective::If;
    // At the file level there is no group to continue; after `#else` only `#endif` may come.
    if (!opens && (depth_ == 0 || (group != GroupDirective::Endif && top().elseSeen))) {
        if (full_ && errors_)
            return recover(group, directive, included);
        return unexpected(group, included);
    }
    const Transition transition =
        kTransitions[static_cast<std::size_t>(top().state)][static_cast<std::size_t>(group)];
    if (opens) {
        levels_.push_back(Level{LevelState::ACTIVE, false, physicalLine_, directive.keyword});
        ++depth_;
    } else {
        top().directive = directive.keyword;
    }
    if (group == GroupDirective::Else)
        top().elseSeen = true;
    included = transition.included;
    switch (transition.step) {
    case Step::Stay:
        return true;
    case Step::ToDead:
        top().state = LevelState::DEAD;
        return true;
    case Step::ToActive:
        top().state = LevelState::ACTIVE;
        return true;
    case Step::ByReadability:
        top().state = hasCondition(directive) ? LevelState::ACTIVE : LevelState::UNDECIDED;
        return true;
    case Step::Pop:
        levels_.pop_back();
        --depth_;
        return true;
    case Step::ByCondition:
        break;
    }
    if (!hasCondition(directive)) {
        // gcc reads `#ifdef` without a name as a condition that does not hold.
        const bool missingName = recoversFrom(directive);
        top().state = missingName ? LevelState::SEARCHING : LevelState::UNDECIDED;
        included = !missingName;
        return true;
    }
    const Condition condition = evaluate(directive);
    top().state = condition == Condition::True ? LevelState::ACTIVE : LevelState::SEARCHING;
    return condition != Condition::Abort;
}

bool CONDITION_STACK::recover(GroupDirective group, const DIRECTIVE& directive, bool& included) {
    const std::string name = std::string("#") + directive.keyword;
    included = currentLevelIncludes();
    if (depth_ == 0) { // ignored
        errors_->report(place(), name + " without #if");
        return true;
    }
    errors_->report(place(), name + " after #else");
    errors_->report(place(), top().line, "the conditional began here");
    // Once an #else was read nothing later in its group is, however it reads.
    if (top().state != LevelState::UNDECIDED)
        top().state = LevelState::DEAD;
    included = top().state == LevelState::UNDECIDED;
    // After `#elif` gcc no longer knows that an `#else` came: a later one is no error.
    if (group == GroupDirective::Elif)
        top().elseSeen = false;
    top().directive = directive.keyword;
    return true;
}

bool CONDITION_STACK::unexpected(GroupDirective group, bool& included) {
    included = true;
    switch (group) {
    case GroupDirective::Elif:
        refuse(PreprocessError::UnexpectedElif);
        break;
    case GroupDirective::Else:
        refuse(PreprocessError::UnexpectedElse);
        break;
    case GroupDirective::Endif:
        // The one that may be ignored: nothing is left open by it.
        if (!askToGoOn(PreprocessError::UnexpectedEndif, nullptr))
            stopped_ = true;
        break;
    case GroupDirective::If:
        break;
    }
    return true;
}

bool CONDITION_STACK::carryOut(const DIRECTIVE& directive) {
    // A copied table belongs to a document of an included file and must stay as it was made.
    if (symbols_.isCopyForIncludedFile())
        return true;
    // Definitions in the preinclude file (attributed line 0) are in force before the document.
    const std::uint32_t recordedLine = attributedLine_ ? physicalLine_ : 0;
    switch (directive.kind) {
    case DIR_DEFINE: {
        SYMBOL* macro = directive.macro();
        if (!macro)
            return true;
        foldConstantBody(*macro);
        if (!symbols_.define(macro, recordedLine))
            refuse(PreprocessError::DefineFailed);
        return true;
    }
    case DIR_UNDEF:
        if (directive.name())
            symbols_.undefine(attributedLine_, directive.name(), recordedLine);
        return true;
    case DIR_INCLUDE_USER:
    case DIR_INCLUDE_SYSTEM: {
        if (full_)
            return includeAsCompilers(directive);
        const bool wanted = directive.kind == DIR_INCLUDE_USER ? includeUser_ : includeSystem_;
        if (!wanted || !directive.fileName() || !includes_)
            return true;
        return includes_->processInclude(directive.fileName(), symbols_, attributedLine_, includeUser_,
                                         includeSystem_);
    }
    default:
        return true;
    }
}

void CONDITION_STACK::carryOutAssertion(const DIRECTIVE& directive) {
    if (!assertions_ || symbols_.isCopyForIncludedFile())
        return;
    const char* text = directive.assertionText;
    const bool read = directive.assertion == AssertionDirective::Assert ? assertions_->assertText(text)
                                                                        : assertions_->unassertText(text);
    if (!read && errors_)
        errors_->report(place(), !*text ? "assertion without predicate" : "missing '(' after predicate");
}

bool CONDITION_STACK::carryOutPragma(const DIRECTIVE& directive) {
    if (!pushed_ || symbols_.isCopyForIncludedFile())
        return true;
    const char* name = directive.pragmaMacroName.get();
    if (directive.pragmaMacro == PragmaMacro::Push) {
        pushed_->push(symbols_, name, attributedLine_);
        return true;
    }
    const std::uint32_t recordedLine = attributedLine_ ? physicalLine_ : 0;
    if (!pushed_->pop(symbols_, name, attributedLine_, recordedLine))
        refuse(PreprocessError::DefineFailed);
    return true;
}

CONDITION_STACK::Condition CONDITION_STACK::evaluate(const DIRECTIVE& directive) {
    const bool definedTest = directive.kind == DIR_IFDEF || directive.kind == DIR_IFNDEF ||
                             directive.definedTest != DefinedTest::None;
    switch (definedTest ? DIR_IFDEF : directive.kind) {
    case DIR_IFDEF: {
        const char* name = directive.name();
        const bool defined = full_ ? full_->isDefined(name, symbols_, attributedLine_) : symbols_.isDefined(name, attributedLine_);
        const bool holds =
            defined == (directive.kind == DIR_IFDEF || directive.definedTest == DefinedTest::Defined);
        lastCondition_ = ConditionValue{true, false, holds ? 1u : 0u, {}};
        return holds ? Condition::True : Condition::False;
    }
    default:
        break;
    }
    EvaluationAnswer answer;
    if (full_) {
        FullConditionResult result = full_->evaluate(directive.condition, symbols_, attributedLine_, physicalLine_);
        if (full_->runBudgetSpent()) {
            // Past the run's budget every condition is false, told once rather than asked each time.
            if (full_->firstToHearBudgetSpent() && errors_)
                errors_->report(place(), "macro expansion in this run exceeds " + std::to_string(kRunExpansionTokenBudget) +
                                             " tokens: this and every later condition is taken as false");
            lastCondition_ = ConditionValue{true, false, 0, {}};
            return Condition::False;
        }
        lastCondition_ = ConditionValue{result.evaluated, result.isUnsigned, result.bits, std::move(result.error)};
        if (result.evaluated)
            return result.isTrue() ? Condition::True : Condition::False;
        answer = questions_.notEvaluable(place(), quoted(directive), lastCondition_->error);
    } else {
        std::int32_t value = 0;
        const bool evaluated =
            znl::evaluate(EvaluationContext{&symbols_, attributedLine_}, directive.expression(), false, &value);
        lastCondition_ = ConditionValue{evaluated, false, static_cast<std::uintmax_t>(std::intmax_t{value}), {}};
        if (evaluated)
            return value != 0 ? Condition::True : Condition::False;
        answer = questions_.notEvaluable(place(), quoted(directive));
    }
    switch (answer) {
    case EvaluationAnswer::True:
        return Condition::True;
    case EvaluationAnswer::False:
        return Condition::False;
    case EvaluationAnswer::Abort:
        break;
    }
    return Condition::Abort;
}

bool CONDITION_STACK::includeAsCompilers(const DIRECTIVE& directive) {
    EngineString name;
    bool angled = directive.kind == DIR_INCLUDE_SYSTEM;
    if (directive.computedInclude) {
        std::string problem;
        if (!full_->includeName(directive.computedInclude, symbols_, attributedLine_, physicalLine_, &name, &angled,
                                &problem))
            return questions_.notEvaluable(place(), quoted(directive), problem) != EvaluationAnswer::Abort;
    } else if (directive.fileName()) {
        name = directive.fileName();
    } else {
        return true;
    }
    if (!(angled ? includeSystem_ : includeUser_) || !includes_)
        return true;
    const LinePlace line = place();
    IncludeRequest request{name.c_str(), angled, directive.includeNext, fileName_, &line};
    request.import = directive.importOnce;
    return includes_->processInclude(request, symbols_, attributedLine_, includeUser_, includeSystem_);
}

const char* CONDITION_STACK::quoted(const DIRECTIVE& directive) {
    return directive.errorText ? directive.errorText : (directive.text ? directive.text : "");
}

LinePlace CONDITION_STACK::place() const { return LinePlace{fileName_, physicalLine_, lineCount_}; }

void CONDITION_STACK::refuse(PreprocessError error) {
    questions_.directiveRefused(place(), error);
    stopped_ = true;
}

bool CONDITION_STACK::askToGoOn(PreprocessError error, const char* directiveText) {
    return questions_.ignoreDirectiveError(place(), error, directiveText);
}

} // namespace znl
