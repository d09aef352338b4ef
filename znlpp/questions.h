// The answers znlpp gives to the questions of a run and of loading, from its --unknown and
// --on-error policies, each written as one diagnostic line.
#pragma once

#include "platform/core/console_ui.h"
#include "preprocess/ui_run_questions.h"
#include "znlpp/options.h"

namespace znl::pp {

/// Answers every question of a run by its kind: an expression that cannot be evaluated as
/// `--unknown` says, every error that offers to go on as `--on-error` says. A question about a
/// line is written as `FILE:LINE: error: …` (a warning when the run goes on past it) with the
/// policy that answered it; the rest reach the console `Ui` as their boxes (`TerminalUi`).
class CommandLineQuestions final : public UiRunQuestions {
public:
    CommandLineQuestions(UnknownPolicy unknown, ErrorPolicy onError) : unknown_(unknown), onError_(onError) {}

    bool ignoreDirectiveError(const LinePlace& place, PreprocessError error, const char* directiveText) override;
    EvaluationAnswer notEvaluable(const LinePlace& place, const char* directiveText) override;
    EvaluationAnswer notEvaluable(const LinePlace& place, const char* directiveText, const std::string& reason) override;
    void directiveRefused(const LinePlace& place, PreprocessError error) override;
    bool ignoreUnmatchedBrace(UnmatchedBrace brace, std::uint16_t line, const char* fileName) override;
    bool ignoreIncludeNotFound(const LinePlace& includer, const char* fileName,
                               const std::vector<std::string>& searched) override;

    /// The one line that counts the conditions taken as true or false because they could not be
    /// evaluated, in every run so far; nothing when there were none.
    void reportGuessedConditions() const;

private:
    /// Writes the problem at `file`:`line` with the answer of `--on-error`; true to go on.
    bool answerError(const char* file, unsigned line, const std::string& problem) const;

    UnknownPolicy unknown_;
    ErrorPolicy onError_;
    unsigned guessed_ = 0;
};

/// The console's boxes as diagnostic lines in UTF-8 (the engine's texts are Windows-1252): an
/// error box and a question answered No or Cancel as `znlpp: error: …`, a note and a question
/// answered Yes as `znlpp: warning: …`, with the answer after the question.
class TerminalUi final : public ConsoleUi {
public:
    /// The console itself writes nothing: it only answers.
    explicit TerminalUi(Answerer answerer) : ConsoleUi(nullptr, std::move(answerer)) {}
    BoxAnswer messageBox(const MessageBoxRequest& request) override;
};

/// The one question outside a run, whether to wrap the over-long lines of the input file (a
/// Yes/No box of loading): `--on-error` answers it. Every other box keeps its default answer.
ConsoleUi::Answerer loadAnswererFor(ErrorPolicy onError);

} // namespace znl::pp
