// What a preprocessing run asks and tells its caller: one operation per kind of question or note,
// carrying its facts. The caller decides how to show it (message boxes, a command-line policy).
#pragma once

#include "preprocess/compiler_errors.h"
#include "preprocess/preprocess_error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace znl {

/// Where a question about a logical line arises: the file (full path), the first physical line of
/// the logical line and the file's line count.
struct LinePlace {
    const char* fileName;
    std::uint32_t physicalLine;
    std::uint32_t lineCount;
};

/// The answer to an expression that cannot be evaluated.
enum class EvaluationAnswer { True, False, Abort };

/// Which brace has no partner.
enum class UnmatchedBrace { Open, Close };

/// Which define string could not be read.
enum class DefineStringSource { System, User };

/// A question returns true to go on (ignore the error) and false to stop the file being processed.
/// `directiveText` is the logical line as shown, with the error marker in it, or null when the
/// report quotes no text.
class RunQuestions {
public:
    virtual ~RunQuestions() = default;

    // ---- Questions about one logical line
    /// The directive could not be parsed (`error`), an `#endif` has no group, or the file ends
    /// inside a group (`UnexpectedEndOfFile`).
    virtual bool ignoreDirectiveError(const LinePlace& place, PreprocessError error, const char* directiveText) = 0;
    /// The condition of `#if`/`#elif` cannot be evaluated.
    virtual EvaluationAnswer notEvaluable(const LinePlace& place, const char* directiveText) = 0;
    /// The same for a full-mode condition, with the compiler-style reason (`division by zero in
    /// #if`); by default the question above.
    virtual EvaluationAnswer notEvaluable(const LinePlace& place, const char* directiveText, const std::string& reason) {
        (void)reason;
        return notEvaluable(place, directiveText);
    }
    /// Full mode: an error a compiler reports and goes on past, as the run goes on; the run's
    /// result keeps it too. By default nothing more is told.
    virtual void compilerError(const CompilerError& error) { (void)error; }
    /// A group cannot be followed (`UnexpectedElif`, `UnexpectedElse`) or a
    /// definition not entered (`DefineFailed`): the file stops after this note.
    virtual void directiveRefused(const LinePlace& place, PreprocessError error) = 0;

    // ---- Questions about a file
    /// A brace without its partner: a `}` at `line`, or the innermost `{` still open at the end.
    virtual bool ignoreUnmatchedBrace(UnmatchedBrace brace, std::uint32_t line, const char* fileName) = 0;
    /// `fileName` would be the `files`-th file open at once.
    virtual bool ignoreIncludesTooDeep(unsigned files, const char* fileName) = 0;
    /// An included file could not be loaded.
    virtual bool ignoreIncludeNotLoaded(const char* fileName) = 0;
    /// Full mode: `fileName`, included at `includer`, is in none of `searched`; by default the
    /// question above.
    virtual bool ignoreIncludeNotFound(const LinePlace& includer, const char* fileName,
                                       const std::vector<std::string>& searched) {
        (void)includer;
        (void)searched;
        return ignoreIncludeNotLoaded(fileName);
    }
    /// The file ends inside a logical line (a continuation or a block comment); it stops.
    virtual void unfinishedLogicalLine(const char* fileName) = 0;

    // ---- Notes of a run's set-up
    virtual void workingDirectoryExpanded(const std::string& fullPath) = 0;
    virtual void includeDirectoryRefused(std::string_view item) = 0;
    virtual void noValidIncludeDirectory() = 0;
    virtual void noPreincludeFileName() = 0;
    virtual void defineStringMalformed(DefineStringSource source) = 0;

    // ---- Results
    /// The result code of loading or processing `path` (text/result_codes.h); nothing for 0 and 1.
    virtual void result(int code, const std::string& path) = 0;
    virtual void outOfMemory() = 0;
};

} // namespace znl
