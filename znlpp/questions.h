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
    void compilerError(const CompilerError& error) override;
    bool ignoreUnmatchedBrace(UnmatchedBrace brace, std::uint32_t line, const char* fileName) override;
    bool ignoreIncludeNotFound(const LinePlace& includer, const char* fileName,
                               const std::vector<std::string>& searched) override;
    bool ignoreIncludesTooDeep(unsigned files, const char* fileName) override;
    bool ignoreIncludeNotLoaded(const char* fileName) override;

    /// The one line that counts the conditions taken as true or false because they could not be
    /// evaluated, in every run so far; nothing when there were none.
    void reportGuessedConditions() const;

private:
    /// Writes the problem at `file`:`line` with the answer of `--on-error`; true to go on.
    bool answerError(const char* file, unsigned line, const std::string& problem) const;
    /// Writes a question of no line with the answer of `--on-error`, as its box would be.
    bool answerQuestion(const std::string& question) const;

    UnknownPolicy unknown_;
    ErrorPolicy onError_;
    unsigned guessed_ = 0;
};

/// The console's boxes as diagnostic lines in UTF-8 (the engine's texts are Windows-1252): an
/// error box and a question answered No or Cancel as `znlpp: error: …`, a note and a question
/// answered Yes as `znlpp: warning: …`, with the answer after the question. The questions all
/// reach `CommandLineQuestions`, so a box keeps its default answer.
class TerminalUi final : public ConsoleUi {
public:
    /// The console itself writes nothing: it only answers.
    TerminalUi() : ConsoleUi(nullptr) {}
    BoxAnswer messageBox(const MessageBoxRequest& request) override;
};

} // namespace znl::pp
