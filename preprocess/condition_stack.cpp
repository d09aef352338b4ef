// The transitions of the conditional stack and the directives carried out on included lines.
#include "preprocess/condition_stack.h"

#include "preprocess/directive.h"
#include "preprocess/expression_eval.h"
#include "preprocess/run_questions.h"
#include "preprocess/symbol_table.h"

namespace znl {

namespace {
bool hasCondition(const DIRECTIVE& directive) {
    switch (directive.kind) {
    case DIR_IF:
    case DIR_ELIF:
        return directive.operand.expression != nullptr;
    case DIR_IFDEF:
    case DIR_IFNDEF:
        return directive.operand.name != nullptr && directive.operand.name->name != nullptr;
    default:
        return false;
    }
}
} // namespace

CONDITION_STACK::CONDITION_STACK(SYMBOL_TABLE& symbols, bool includeUser, bool includeSystem,
                                 const char* fileName, std::uint16_t lineCount, IncludeProcessor* includes,
                                 RunQuestions& questions)
    : symbols_(symbols), fileName_(fileName), lineCount_(lineCount), includeUser_(includeUser),
      includeSystem_(includeSystem), includes_(includes), questions_(questions) {
    for (Level& level : levels_)
        level = Level{ACTIVE, 0};
}

LineDecision CONDITION_STACK::processDirective(const DIRECTIVE& directive, std::uint16_t lastLine) {
    physicalLine_ = directive.firstLine;
    attributedLine_ = directive.line;
    if (directive.error != PreprocessError::None && !askToGoOn(directive.error, quoted(directive)))
        return LineDecision{false, currentLevelIncludes()};

    bool goOn = true;
    bool included = false;
    switch (directive.kind) {
    case DIR_IF:
    case DIR_IFDEF:
    case DIR_IFNDEF:
        goOn = push(directive, included);
        break;
    case DIR_ELIF:
        goOn = elif(directive, included);
        break;
    case DIR_ELSE:
        otherwise(included);
        break;
    case DIR_ENDIF:
        endif(included);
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
        break;
    }
    if (stopped_)
        goOn = false;
    // Asked once, on the logical line that holds the last physical line, however many lines it spans.
    if (goOn && lastLine >= lineCount_ && depth_ > 0)
        goOn = askToGoOn(PreprocessError::UnexpectedEndOfFile, nullptr);
    return LineDecision{goOn, included};
}

bool CONDITION_STACK::push(const DIRECTIVE& directive, bool& included) {
    if (depth_ == kMaxDepth) {
        refuse(PreprocessError::NestedIfTooDeep);
        included = true;
        return true;
    }
    const std::uint16_t below = top().state;
    ++depth_;
    top() = Level{below == UNDECIDED ? std::uint16_t{ACTIVE} : below, 0};
    if (below == DEAD || below == SEARCHING) {
        // Nothing inside an excluded group can be compiled, whatever its own condition says, so
        // an unreadable condition there does not make the group undecided.
        top().state = DEAD;
        included = false;
        return true;
    }
    if (!hasCondition(directive)) {
        top().state = UNDECIDED;
        included = true;
        return true;
    }
    if (below == UNDECIDED) {
        // The enclosing group shows every branch; this one takes its first without evaluating.
        included = true;
        return true;
    }
    included = false;
    const Condition condition = evaluate(directive);
    top().state = condition == Condition::True ? ACTIVE : SEARCHING;
    return condition != Condition::Abort;
}

bool CONDITION_STACK::elif(const DIRECTIVE& directive, bool& included) {
    // At the file level there is no group for an #elif to continue.
    if (depth_ == 0 || top().elseSeen) {
        refuse(PreprocessError::UnexpectedElif);
        included = true;
        return true;
    }
    included = false;
    switch (top().state) {
    case UNDECIDED:
        included = true;
        return true;
    case ACTIVE:
        top().state = DEAD;
        return true;
    case SEARCHING: {
        if (!hasCondition(directive)) {
            top().state = UNDECIDED;
            included = true;
            return true;
        }
        const Condition condition = evaluate(directive);
        top().state = condition == Condition::True ? ACTIVE : SEARCHING;
        return condition != Condition::Abort;
    }
    default: // DEAD: an enclosing group is excluded or a branch was taken
        return true;
    }
}

void CONDITION_STACK::otherwise(bool& included) {
    if (depth_ == 0 || top().elseSeen) {
        refuse(PreprocessError::UnexpectedElse);
        included = true;
        return;
    }
    top().elseSeen = 1;
    included = false;
    switch (top().state) {
    case UNDECIDED:
        included = true;
        break;
    case ACTIVE:
        top().state = DEAD;
        break;
    case SEARCHING:
        top().state = ACTIVE;
        break;
    default:
        break;
    }
}

void CONDITION_STACK::endif(bool& included) {
    if (depth_ > 0) {
        included = top().state == UNDECIDED;
        --depth_;
        return;
    }
    if (!askToGoOn(PreprocessError::UnexpectedEndif, nullptr))
        stopped_ = true;
    included = true;
}

bool CONDITION_STACK::carryOut(const DIRECTIVE& directive) {
    // A copied table belongs to a document of an included file and must stay as it was made.
    if (symbols_.isCopyForIncludedFile())
        return true;
    // Definitions in the preinclude file (attributed line 0) are in force before the document.
    const std::uint16_t recordedLine = attributedLine_ ? physicalLine_ : 0;
    switch (directive.kind) {
    case DIR_DEFINE: {
        SYMBOL* macro = directive.operand.macro;
        if (!macro)
            return true;
        foldConstantBody(*macro);
        if (!symbols_.define(macro, recordedLine))
            refuse(PreprocessError::DefineFailed);
        return true;
    }
    case DIR_UNDEF:
        if (directive.operand.name && directive.operand.name->name)
            symbols_.undefine(attributedLine_, directive.operand.name->name, recordedLine);
        return true;
    case DIR_INCLUDE_USER:
    case DIR_INCLUDE_SYSTEM: {
        const bool wanted = directive.kind == DIR_INCLUDE_USER ? includeUser_ : includeSystem_;
        if (!wanted || !directive.operand.fileName || !includes_)
            return true;
        return includes_->processInclude(directive.operand.fileName, symbols_, attributedLine_, includeUser_,
                                         includeSystem_);
    }
    default:
        return true;
    }
}

CONDITION_STACK::Condition CONDITION_STACK::evaluate(const DIRECTIVE& directive) {
    switch (directive.kind) {
    case DIR_IFDEF:
        return symbols_.isDefined(directive.operand.name->name, attributedLine_) ? Condition::True : Condition::False;
    case DIR_IFNDEF:
        return symbols_.isDefined(directive.operand.name->name, attributedLine_) ? Condition::False : Condition::True;
    default:
        break;
    }
    std::int32_t value = 0;
    if (znl::evaluate(EvaluationContext{&symbols_, attributedLine_}, directive.operand.expression, false, &value))
        return value != 0 ? Condition::True : Condition::False;
    switch (questions_.notEvaluable(place(), quoted(directive))) {
    case EvaluationAnswer::True:
        return Condition::True;
    case EvaluationAnswer::False:
        return Condition::False;
    case EvaluationAnswer::Abort:
        break;
    }
    return Condition::Abort;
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
