// The message table of preprocessing errors and the one rule of precedence of the parse state.
#include "preprocess/preprocess_error.h"

#include "platform/core/message_boxes.h"

namespace znl {

// Turns error codes into report text and decides which of several errors met in one logical line
// is kept. Parsing code hands report a code and a place; failed() then stays true until the state
// is cleared, and messageOf supplies the wording for the stored code.
const char* messageOf(PreprocessError error) {
    switch (error) {
    case PreprocessError::None: return "";
    case PreprocessError::OutOfMemory: return kOutOfMemoryText;
    case PreprocessError::ExpectingSymbol: return "Expecting symbol.";
    case PreprocessError::ExpectingExpression: return "Expecting expression.";
    case PreprocessError::ExpectingFileName: return "Expecting file name.";
    case PreprocessError::ExpectingIncludeDelimiter: return "Expecting '<' or '\"'.";
    case PreprocessError::ExpectingCommaOrParenthesis: return "Expecting ',' or ')'.";
    case PreprocessError::ExpectingParenthesisOrParameter: return "Expecting ')' or a symbol";
    case PreprocessError::UnmatchedParenthesis: return "Unmatched ')'.";
    case PreprocessError::ExpectingBinaryOperator: return "Expecting binary operator.";
    case PreprocessError::ExpectingClosingParenthesis: return "Expecting ')'.";
    case PreprocessError::LiteralExpected: return "A numeric (or character) literal is expected.";
    case PreprocessError::ExpectingParenthesisOrSymbol: return "Expecting '(' or a symbol.";
    case PreprocessError::ExpectingPreprocessorExpression: return "Expecting a preprocessor expression";
    case PreprocessError::ExpressionTooDeep: return "Expression nested too deep to handle.";
    case PreprocessError::UnexpectedElif: return "Unexpected ELIF.";
    case PreprocessError::UnexpectedElse: return "Unexpected ELSE.";
    case PreprocessError::UnexpectedEndif: return "Unexpected ENDIF.";
    case PreprocessError::UnexpectedEndOfFile: return "Unexpected end of file.";
    case PreprocessError::CannotEvaluate: return "Don't know how to do evaluation.";
    case PreprocessError::DefineFailed: return "Failed to add symbol to symbol list! Properly memory problem.";
    }
    // The switch covers every enumerator, so only a value cast from outside the enumeration gets
    // here.
    return "";
}

void ParseError::report(PreprocessError error, const char* at) {
    // With ExpectingClosingParenthesis stored, a later ExpectingSymbol returns early and changes
    // nothing. In the opposite order the parenthesis error replaces the symbol error, and of two
    // ExpectingSymbol reports the first one stays.
    const bool onlyIntoEmpty = error == PreprocessError::ExpectingSymbol || error == PreprocessError::ExpectingExpression;
    if (onlyIntoEmpty && failed())
        return;
    code = error;
    // Only the pointer is kept, so it is usable only as long as the parsed text exists.
    position = at;
}

} // namespace znl
