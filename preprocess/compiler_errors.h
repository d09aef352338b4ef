// The errors a compiler reports about a file and goes on past (`#else after #else`, an
// unterminated `#if`): full mode answers the rest of the file as the compiler does, and the run
// keeps what was reported for its caller to show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace znl {

class RunQuestions;
struct LinePlace;

struct CompilerError {
    std::string fileName; ///< the full path
    std::uint32_t line = 0;
    std::string message; ///< as gcc words it: "#else after #else"

    /// `FILE:LINE: error: MESSAGE`, as compilers print it.
    std::string text() const;
};

/// The errors of one run, in the order found; each is told to the run's questions as it is found.
class CompilerErrors {
public:
    explicit CompilerErrors(RunQuestions& questions) : questions_(questions) {}

    void report(const LinePlace& place, std::string message);
    /// The same at another line of the file of `place` (the `#if` a later error refers to).
    void report(const LinePlace& place, std::uint32_t line, std::string message);

    const std::vector<CompilerError>& all() const { return errors_; }
    std::vector<CompilerError> take() { return std::move(errors_); }

private:
    RunQuestions& questions_;
    std::vector<CompilerError> errors_;
};

} // namespace znl
