// Answering the questions of a run by their kind, and the one question of loading.
#include "znlpp/questions.h"

#include "znlpp/diagnostics.h"

namespace znl::pp {

namespace {

/// "MESSAGE [TEXT]": the engine's message, and the directive as the run quotes it (with the error
/// marker where the error was found) when there is one.
std::string problemText(std::string_view message, const char* directiveText) {
    // The message loses its full stop because the quoted directive and the policy's answer are
    // still to be appended to the same sentence.
    std::string text(withoutFullStop(message));
    // A null or empty directive adds no brackets; otherwise the message M with the directive "#if
    // X" reads "M [#if X]".
    if (directiveText && *directiveText)
        text += " [" + std::string(directiveText) + "]";
    return text;
}

} // namespace

// One flag sets the severity, the wording and the return value, so a warning here means that the
// run was told to go on, and an error that it was told to stop.
bool CommandLineQuestions::answerError(const char* file, unsigned line, const std::string& problem) const {
    const bool goOn = onError_ == ErrorPolicy::Continue;
    reportAt(file, line, goOn ? Severity::Warning : Severity::Error,
             problem + (goOn ? " (ignored: --on-error=continue)" : " (the run stops; --on-error=continue goes on)"));
    return goOn;
}

bool CommandLineQuestions::answerQuestion(const std::string& question) const {
    const bool goOn = onError_ == ErrorPolicy::Continue;
    report(goOn ? Severity::Warning : Severity::Error, question + (goOn ? " yes" : " no"));
    return goOn;
}

bool CommandLineQuestions::ignoreDirectiveError(const LinePlace& place, PreprocessError error,
                                                const char* directiveText) {
    return answerError(place.fileName, place.physicalLine, problemText(messageOf(error), directiveText));
}

// Supplies the stock message as the reason, so that both overloads share one policy, one wording
// and one count.
EvaluationAnswer CommandLineQuestions::notEvaluable(const LinePlace& place, const char* directiveText) {
    return notEvaluable(place, directiveText, messageOf(PreprocessError::CannotEvaluate));
}

EvaluationAnswer CommandLineQuestions::notEvaluable(const LinePlace& place, const char* directiveText,
                                                   const std::string& reason) {
    const std::string problem = problemText(reason, directiveText);
    // Abort returns before the counter is touched: `guessed_` holds only conditions that were
    // given a value.
    if (unknown_ == UnknownPolicy::Abort) {
        reportAt(place.fileName, place.physicalLine, Severity::Error, problem + " (the run stops: --unknown=abort)");
        return EvaluationAnswer::Abort;
    }
    // Counted per call and not reset here, so a condition asked about twice counts twice.
    ++guessed_;
    const bool taken = unknown_ == UnknownPolicy::True;
    reportAt(place.fileName, place.physicalLine, Severity::Warning,
             problem + (taken ? ": taken as true" : ": taken as false") + " (--unknown=true|false|abort)");
    return taken ? EvaluationAnswer::True : EvaluationAnswer::False;
}

void CommandLineQuestions::compilerError(const CompilerError& error) {
    reportAt(error.fileName, error.line, Severity::Error, error.message);
}

// There is no answer to give, so `--on-error` is not consulted and the severity stays an error
// even under `continue`.
void CommandLineQuestions::directiveRefused(const LinePlace& place, PreprocessError error) {
    reportAt(place.fileName, place.physicalLine, Severity::Error,
             std::string(withoutFullStop(messageOf(error))) + " (the rest of the file is not processed)");
}

bool CommandLineQuestions::ignoreUnmatchedBrace(UnmatchedBrace brace, std::uint32_t line, const char* fileName) {
    return answerError(fileName, line, brace == UnmatchedBrace::Close ? "Unmatched }" : "Unmatched {");
}

bool CommandLineQuestions::ignoreIncludeNotFound(const LinePlace& includer, const char* fileName,
                                                 const std::vector<std::string>& searched) {
    // Directories "a" and "b" give "x.h: no such file in a, b"; an empty list gives "no
    // directory".
    std::string places;
    for (const std::string& directory : searched)
        places += (places.empty() ? "" : ", ") + directory;
    const std::string problem = std::string(fileName) + ": no such file in " + (places.empty() ? "no directory" : places);
    // Line 0: a file of the command line (`-include`), which no line of a file asked for.
    if (includer.physicalLine == 0) {
        // With no line to point at, the option's name stands where the place would, and `report`
        // replaces `reportAt`; the policy is applied as in `answerError`.
        const bool goOn = onError_ == ErrorPolicy::Continue;
        report(goOn ? Severity::Warning : Severity::Error,
               "-include " + problem + (goOn ? " (ignored: --on-error=continue)" : " (the run stops; --on-error=continue goes on)"));
        return goOn;
    }
    return answerError(includer.fileName, includer.physicalLine, problem);
}

// The caller passes no including line, so the answer is written without a place.
bool CommandLineQuestions::ignoreIncludesTooDeep(unsigned files, const char* fileName) {
    return answerQuestion(includesTooDeepQuestion(files, fileName));
}

bool CommandLineQuestions::ignoreIncludeNotLoaded(const char* fileName) {
    return answerQuestion(includeNotLoadedQuestion(fileName));
}

void CommandLineQuestions::reportGuessedConditions() const {
    if (guessed_ == 0)
        return;
    // Under Abort the count stays 0 and the method has already returned, so anything but True
    // means False here.
    const char* taken = unknown_ == UnknownPolicy::True ? "true" : "false";
    report(Severity::Warning, std::to_string(guessed_) + (guessed_ == 1 ? " condition" : " conditions") +
                                  " could not be evaluated and " + (guessed_ == 1 ? "was" : "were") + " taken as " +
                                  taken + " (--unknown=true|false|abort)");
}

BoxAnswer TerminalUi::messageBox(const MessageBoxRequest& request) {
    // The base class decides; the rest only words that answer and returns it unchanged.
    const BoxAnswer answer = ConsoleUi::messageBox(request);
    std::string text = request.text;
    bool error = request.icon == BoxIcon::Stop;
    // Boxes with Ok or OkCancel take their severity from the icon and show no answer. For the
    // others the answer overrides the icon: a Stop box answered Yes is written as a warning ending
    // in " yes".
    if (request.buttons != BoxButtons::Ok && request.buttons != BoxButtons::OkCancel) {
        error = answer != BoxAnswer::Yes;
        text += answer == BoxAnswer::Yes ? " yes" : answer == BoxAnswer::No ? " no" : " cancel";
    }
    report(error ? Severity::Error : Severity::Warning, text);
    return answer;
}

} // namespace znl::pp
