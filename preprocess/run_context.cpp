// The run context's own parts: full mode when the settings ask for it, and its answers.
#include "preprocess/run_context.h"

#include "preprocess/run_settings.h"

namespace znl {

RunContext::RunContext(const RunSettings& settings, RunQuestions& questions, BACKGROUND_CONTROL* control)
    : settings_(settings), questions_(questions), control_(control) {
    answers_.compiler = settings.compilerAnswers;
    if (settings.expressionMode == ExpressionMode::Full)
        full_ = std::make_unique<FullMode>(LexLanguage{settings.cplusplus}, &answers_);
}

bool RunContext::Answers::hasInclude(std::string_view name, bool, bool) {
    return run.includeSearch().finds(std::string(name));
}

std::intmax_t RunContext::Answers::has(HasQuestion question, std::string_view name) {
    return compiler ? compiler->has(question, name) : 0;
}

bool RunContext::Answers::offers(HasQuestion question) const {
    return compiler ? compiler->offers(question) : ConditionQuestions::offers(question);
}

} // namespace znl
