// Answering the questions of a run by their kind, and the one question of loading.
#include "znlpp/questions.h"

#include "znlpp/terminal_text.h"

#include <cstdio>

namespace znl::pp {

// Each question still shows its box, so that standard error tells what was asked; the console's
// own answer is set aside for the policy's.

bool CommandLineQuestions::ignoreDirectiveError(const LinePlace& place, PreprocessError error,
                                                const char* directiveText) {
    UiRunQuestions::ignoreDirectiveError(place, error, directiveText);
    return goOn();
}

EvaluationAnswer CommandLineQuestions::notEvaluable(const LinePlace& place, const char* directiveText) {
    UiRunQuestions::notEvaluable(place, directiveText);
    switch (unknown_) {
    case UnknownPolicy::True: return EvaluationAnswer::True;
    case UnknownPolicy::False: return EvaluationAnswer::False;
    case UnknownPolicy::Abort: break;
    }
    return EvaluationAnswer::Abort;
}

EvaluationAnswer CommandLineQuestions::notEvaluable(const LinePlace& place, const char* directiveText,
                                                   const std::string& reason) {
    std::fprintf(stderr, "%s:%u: error: %s\n", terminalText(place.fileName).c_str(), unsigned{place.physicalLine},
                 terminalText(reason).c_str());
    return notEvaluable(place, directiveText);
}

bool CommandLineQuestions::ignoreUnmatchedBrace(UnmatchedBrace brace, std::uint16_t line, const char* fileName) {
    UiRunQuestions::ignoreUnmatchedBrace(brace, line, fileName);
    return goOn();
}

bool CommandLineQuestions::ignoreIncludesTooDeep(unsigned files, const char* fileName) {
    UiRunQuestions::ignoreIncludesTooDeep(files, fileName);
    return goOn();
}

bool CommandLineQuestions::ignoreIncludeNotLoaded(const char* fileName) {
    UiRunQuestions::ignoreIncludeNotLoaded(fileName);
    return goOn();
}

bool CommandLineQuestions::ignoreIncludeNotFound(const LinePlace& includer, const char* fileName,
                                                 const std::vector<std::string>& searched) {
    std::string places;
    for (const std::string& directory : searched)
        places += (places.empty() ? "" : ", ") + directory;
    std::fprintf(stderr, "%s:%u: error: %s: no such file in %s\n", terminalText(includer.fileName).c_str(),
                 unsigned{includer.physicalLine}, terminalText(fileName).c_str(),
                 places.empty() ? "no directory" : terminalText(places).c_str());
    return ignoreIncludeNotLoaded(fileName);
}

BoxAnswer TerminalUi::messageBox(const MessageBoxRequest& request) {
    MessageBoxRequest shown = request;
    shown.caption = terminalText(request.caption);
    shown.text = terminalText(request.text);
    return ConsoleUi::messageBox(shown);
}

ConsoleUi::Answerer loadAnswererFor(ErrorPolicy onError) {
    return [onError](const MessageBoxRequest& request) {
        if (request.buttons == BoxButtons::YesNo)
            return onError == ErrorPolicy::Continue ? BoxAnswer::Yes : BoxAnswer::No;
        return ConsoleUi::defaultAnswer(request);
    };
}

} // namespace znl::pp
