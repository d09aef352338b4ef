// Keeping and telling the errors a compiler recovers from.
#include "preprocess/compiler_errors.h"

#include "preprocess/run_questions.h"

namespace znl {

std::string CompilerError::text() const { return fileName + ":" + std::to_string(line) + ": error: " + message; }

void CompilerErrors::report(const LinePlace& place, std::string message) {
    report(place, place.physicalLine, std::move(message));
}

// A null file name is stored as an empty string, since std::string cannot be built from null. The
// error is stored before `questions_` is told, so `all()` already includes it during that call.
void CompilerErrors::report(const LinePlace& place, std::uint32_t line, std::string message) {
    errors_.push_back(CompilerError{place.fileName ? place.fileName : "", line, std::move(message)});
    questions_.compilerError(errors_.back());
}

} // namespace znl
