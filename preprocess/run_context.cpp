// The run context's own parts: full mode when the settings ask for it, its answers, and what the
// run does at the nesting limit of included files.
#include "preprocess/run_context.h"

#include "preprocess/run_questions.h"
#include "preprocess/run_settings.h"

#include <algorithm>

namespace znl {

RunContext::RunContext(const RunSettings& settings, RunQuestions& questions, BackgroundControl* control)
    : settings_(settings), questions_(questions), control_(control) {
    answers_.compiler = settings.compilerAnswers;
    if (settings.expressionMode == ExpressionMode::Full)
        full_ = makeOwned<FullMode>(LexLanguage{settings.cplusplus}, &answers_, LanguageStandard::of(settings.standard));
}

bool RunContext::Answers::hasInclude(std::string_view name, bool angled, bool next) {
    // Looked for as an include of the file the condition is in would be.
    const std::string header(name);
    const char* includer = run.openFiles_.empty() ? nullptr : run.openFiles_.back().c_str();
    return run.includes_.wouldFind(IncludeRequest{header.c_str(), angled, next, includer, nullptr});
}

std::intmax_t RunContext::Answers::has(HasQuestion question, std::string_view name) {
    return compiler ? compiler->has(question, name) : 0;
}

bool RunContext::Answers::offers(HasQuestion question) const {
    return compiler ? compiler->offers(question) : ConditionQuestions::offers(question);
}

bool RunContext::Answers::asserted(std::string_view predicate, std::string_view answer) {
    return run.assertions_.holds(predicate, answer);
}

bool RunContext::goOnAtNestingLimit(const char* fileName) {
    if (!goOnAtNestingLimit_ && !questions_.ignoreIncludesTooDeep(unsigned{filesInProgress_} + 1u, fileName))
        return false;
    goOnAtNestingLimit_ = true;
    if (!openFiles_.empty()) {
        const auto outermost = std::find(openFiles_.begin(), openFiles_.end(), openFiles_.back());
        recursionSkippedFrom_ = static_cast<std::uint32_t>(outermost - openFiles_.begin() + 1);
    }
    return true;
}

bool RunContext::skipsRecursion(std::string_view path) const {
    // With depth 2, skipping applies while two or more files are in progress, and only to paths
    // that are open; other includes are still processed.
    return recursionSkippedFrom_ != 0 && filesInProgress_ >= recursionSkippedFrom_ &&
           std::find(openFiles_.begin(), openFiles_.end(), path) != openFiles_.end();
}

} // namespace znl
