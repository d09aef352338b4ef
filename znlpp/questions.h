// The answers znlpp gives to the questions of a run and of loading, from its --unknown and
// --on-error policies.
#pragma once

#include "platform/core/console_ui.h"
#include "preprocess/ui_run_questions.h"
#include "znlpp/options.h"

namespace znl::pp {

/// Shows every question of a run as its box would (on standard error, through the console `Ui`)
/// and answers it by its kind: an expression that cannot be evaluated as `--unknown` says, every
/// error that offers to go on as `--on-error` says.
class CommandLineQuestions final : public UiRunQuestions {
public:
    CommandLineQuestions(UnknownPolicy unknown, ErrorPolicy onError) : unknown_(unknown), onError_(onError) {}

    bool ignoreDirectiveError(const LinePlace& place, PreprocessError error, const char* directiveText) override;
    EvaluationAnswer notEvaluable(const LinePlace& place, const char* directiveText) override;
    /// Writes the reason as a compiler does (`FILE:LINE: error: text`) before the question.
    EvaluationAnswer notEvaluable(const LinePlace& place, const char* directiveText, const std::string& reason) override;
    bool ignoreUnmatchedBrace(UnmatchedBrace brace, std::uint16_t line, const char* fileName) override;
    bool ignoreIncludesTooDeep(unsigned files, const char* fileName) override;
    bool ignoreIncludeNotLoaded(const char* fileName) override;
    /// Writes where the file was looked for (`FILE:LINE: error: …`) before the question.
    bool ignoreIncludeNotFound(const LinePlace& includer, const char* fileName,
                               const std::vector<std::string>& searched) override;

private:
    bool goOn() const { return onError_ == ErrorPolicy::Continue; }

    UnknownPolicy unknown_;
    ErrorPolicy onError_;
};

/// The console's boxes with their texts in UTF-8 (the engine's are Windows-1252).
class TerminalUi final : public ConsoleUi {
public:
    using ConsoleUi::ConsoleUi;
    BoxAnswer messageBox(const MessageBoxRequest& request) override;
};

/// The one question outside a run, whether to wrap the over-long lines of the input file (a
/// Yes/No box of loading): `--on-error` answers it. Every other box keeps its default answer.
ConsoleUi::Answerer loadAnswererFor(ErrorPolicy onError);

} // namespace znl::pp
