// Assembling logical lines across continuations and block comments, and parsing each into a
// directive record with its operand and parse error.
#include "preprocess/scanner.h"

#include "platform/core/memory.h"
#include "preprocess/expression.h"
#include "preprocess/expression_parser.h"
#include "preprocess/heap_text.h"
#include "preprocess/name_scan.h"
#include "preprocess/raw_strings.h"
#include "preprocess/symbol.h"
#include "text/comments_and_literals.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace znl {

using enum DirectiveKind;

namespace {

// ---- Assembling ----------------------------------------------------------------------------------

void dropText(SOURCE_SCANNER& scanner) {
    release(scanner.buffer);
    scanner.buffer = nullptr;
    scanner.capacity = 0;
    scanner.text = nullptr;
    scanner.length = 0;
}

/// Room for `size` bytes of text, and `text` pointing at it. The buffer grows by doubling and is
/// kept for the next logical line, so reading a file allocates it only a few times.
bool reserve(SOURCE_SCANNER& scanner, std::size_t size) {
    if (size > scanner.capacity) {
        const std::size_t capacity = std::max(size, 2 * scanner.capacity);
        auto* grown = static_cast<char*>(reallocate(scanner.buffer, capacity));
        if (!grown)
            return false;
        scanner.buffer = grown;
        scanner.capacity = capacity;
    }
    scanner.text = scanner.buffer;
    return true;
}

/// Appends within the room that `reserve` made.
void append(SOURCE_SCANNER& scanner, const char* text, std::size_t length) {
    std::memcpy(scanner.text + scanner.length, text, length);
    scanner.length += length;
}

/// Whether `text` (up to `end`) ends with a backslash followed only by blanks.
bool endsWithBackslash(const char* text, const char* end) {
    while (end > text && isBlank(end[-1]))
        --end;
    return end > text && end[-1] == '\\';
}

/// The logical line assembled so far is a directive: a raw string opened in one ends with its line,
/// as compilers read it.
bool assemblingDirective(const SOURCE_SCANNER& scanner) {
    std::size_t i = 0;
    while (i < scanner.length && isBlank(scanner.text[i]))
        ++i;
    return i < scanner.length &&
           (scanner.text[i] == '#' || (scanner.text[i] == '%' && i + 1 < scanner.length && scanner.text[i + 1] == ':'));
}

/// The first comment of `text`, into `*comment`; when the scanner reads raw strings, a raw string
/// that opens before it comes first: then `*rawBody` is the position after its `(`, else null.
/// False for neither. `line` is the physical line that `text` lies in, for the raw string's prefix.
bool findCommentOrRawString(SOURCE_SCANNER& scanner, const char* line, const char* text, CommentBounds* comment,
                            const char** rawBody) {
    *rawBody = nullptr;
    // Few lines hold a raw string: the others are read as C reads them.
    if (!scanner.rawStrings || !mayHoldRawString(text)) {
        if (!scanner.noLineComments)
            return findComment(text, false, comment);
        // ISO C90 knows no `//` comment: its slashes are two operators, and `//*` opens a block.
        for (const char* from = text; findComment(from, false, comment); from = comment->start + 1)
            if (comment->start[1] == '*')
                return true;
        return false;
    }
    static constexpr StopTable kCommentOrRawString("/R");
    for (const char* c = findOutsideLiterals(text, kCommentOrRawString); c;
         c = findOutsideLiterals(c + 1, kCommentOrRawString)) {
        if (*c == 'R') {
            *rawBody = rawStringBody(line, c, &scanner.rawDelimiter);
            if (*rawBody)
                return true;
        } else if (c[1] == '/' || c[1] == '*') {
            return findComment(c, false, comment);
        }
    }
    return false;
}

/// Appends `text` (up to its NUL at `end`) without its comments (which leave no blank behind, or one
/// in full mode); notes a block comment or a raw string that the text leaves open.
void appendOutsideComments(SOURCE_SCANNER& scanner, const char* text, const char* end) {
    const char* const line = text;
    CommentBounds comment;
    if (scanner.inLineComment) {
        scanner.inLineComment = endsWithBackslash(text, end);
        return;
    }
    if (scanner.inComment) {
        findComment(text, true, &comment);
        if (!comment.end)
            return;
        text = comment.end;
        scanner.inComment = 0;
        if (scanner.fullMode)
            append(scanner, " ", 1);
    }
    if (scanner.inRawString) {
        const char* close = rawStringClose(text, scanner.rawDelimiter);
        if (!close) {
            append(scanner, text, static_cast<std::size_t>(end - text));
            return;
        }
        append(scanner, text, static_cast<std::size_t>(close - text));
        scanner.inRawString = 0;
        text = close;
    }
    while (*text) {
        const char* rawBody = nullptr;
        if (!findCommentOrRawString(scanner, line, text, &comment, &rawBody)) {
            append(scanner, text, static_cast<std::size_t>(end - text));
            return;
        }
        if (rawBody) {
            // The raw string is text as it stands, up to its close on this line or a later one.
            const char* close = rawStringClose(rawBody, scanner.rawDelimiter);
            const char* upTo = close ? close : end;
            append(scanner, text, static_cast<std::size_t>(upTo - text));
            if (!close) {
                scanner.inRawString = !assemblingDirective(scanner);
                return;
            }
            text = close;
            continue;
        }
        append(scanner, text, static_cast<std::size_t>(comment.start - text));
        if (!comment.end) {
            scanner.inComment = 1;
            return;
        }
        // A compiler reads a comment as one blank: `defined/**/X` is `defined X`. The room for it
        // is there, since the comment itself was longer.
        if (scanner.fullMode && *comment.end)
            append(scanner, " ", 1);
        if (scanner.fullMode && !*comment.end && comment.start[1] == '/')
            scanner.inLineComment = endsWithBackslash(comment.start, end);
        text = comment.end; // a line comment's end is the end of the text
    }
}

/// A backslash followed only by blanks continues the logical line; it goes, with those blanks.
/// (A carriage return left over from a DOS line end is one of the blanks.)
bool cutContinuation(SOURCE_SCANNER& scanner) {
    std::size_t end = scanner.length;
    while (end > 0 && isBlank(scanner.text[end - 1]))
        --end;
    if (end == 0 || scanner.text[end - 1] != '\\')
        return false;
    scanner.length = end - 1;
    return true;
}

/// `text` with its trigraphs replaced (`??=` is `#`, `??/` a backslash, …), in the scanner's room
/// for it.
const char* withoutTrigraphs(SOURCE_SCANNER& scanner, const char* text) {
    static constexpr char kFrom[] = "=/'()!<>-";
    static constexpr char kTo[] = "#\\^[]|{}~";
    EngineString& out = scanner.translated;
    out.clear();
    for (const char* c = text; *c; ++c) {
        const char* which = c[0] == '?' && c[1] == '?' && c[2] ? std::strchr(kFrom, c[2]) : nullptr;
        if (which) {
            out.push_back(kTo[which - kFrom]);
            c += 2;
        } else {
            out.push_back(*c);
        }
    }
    return out.c_str();
}

// ---- Parsing -------------------------------------------------------------------------------------

/// The identifier after the blanks at `*cursor` as the directive's name (the cursor moves past
/// it); none after reporting.
void readName(ParseError& error, DIRECTIVE& directive, const char** cursor) {
    const char* start = skipBlanks(*cursor);
    const char* end = identifierEnd(start);
    if (!end) {
        error.report(PreprocessError::ExpectingSymbol, start);
        return;
    }
    OwnedText name = copyText(start, static_cast<std::size_t>(end - start));
    if (!name) {
        error.report(PreprocessError::OutOfMemory, nullptr);
        return;
    }
    directive.operand = NameRecord{std::move(name)};
    *cursor = end;
}

/// `#include "file"` or `#include <file>`: the kind by the delimiter, the file name between it
/// and its closing partner.
const char* parseInclude(ParseError& error, DIRECTIVE& directive, const char* cursor, bool fullMode) {
    cursor = skipBlanks(cursor);
    if (fullMode && *cursor && *cursor != '"' && *cursor != '<') {
        directive.kind = DIR_INCLUDE_USER;
        directive.computedInclude = cursor;
        return cursor + std::strlen(cursor);
    }
    char close;
    if (*cursor == '"') {
        directive.kind = DIR_INCLUDE_USER;
        close = '"';
    } else if (*cursor == '<') {
        directive.kind = DIR_INCLUDE_SYSTEM;
        close = '>';
    } else {
        directive.kind = DIR_OTHER;
        error.report(*cursor ? PreprocessError::ExpectingIncludeDelimiter : PreprocessError::ExpectingFileName, cursor);
        return cursor;
    }
    const char* name = cursor + 1;
    const char* end = std::strchr(name, close);
    if (!end) // no file to look for, but nothing the user must be asked about either
        return name + std::strlen(name);
    if (OwnedText fileName = copyText(name, static_cast<std::size_t>(end - name)))
        directive.operand = std::move(fileName);
    else
        error.report(PreprocessError::OutOfMemory, nullptr);
    return end + 1;
}

/// The parameter names after the `(` of a function-like macro, into `macro`; the position after
/// the `)`, or null after reporting.
const char* parseParameters(ParseError& error, SYMBOL& macro, const char* cursor) {
    cursor = skipBlanks(cursor);
    if (*cursor == ')') {
        if (macro.makeFunctionLike())
            return cursor + 1;
        error.report(PreprocessError::OutOfMemory, nullptr);
        return nullptr;
    }
    if (!*cursor) {
        error.report(PreprocessError::ExpectingParenthesisOrParameter, cursor);
        return nullptr;
    }
    for (;;) {
        // A variadic macro keeps its `...` (or GNU's `name...`) as the last parameter: a C99 header
        // must not stop a run, and the full evaluator expands it.
        const bool unnamed = std::strncmp(cursor, "...", 3) == 0;
        const char* end = unnamed ? cursor : identifierEnd(cursor);
        if (!end) {
            error.report(PreprocessError::ExpectingSymbol, cursor);
            return nullptr;
        }
        const bool variadic = std::strncmp(end, "...", 3) == 0;
        if (variadic)
            end += 3;
        if (!macro.addParameter(cursor, static_cast<std::size_t>(end - cursor))) {
            error.report(PreprocessError::OutOfMemory, nullptr);
            return nullptr;
        }
        cursor = skipBlanks(end);
        if (*cursor == ')')
            return cursor + 1;
        if (variadic) {
            error.report(PreprocessError::ExpectingCommaOrParenthesis, cursor);
            return nullptr;
        }
        if (*cursor != ',') {
            error.report(PreprocessError::ExpectingCommaOrParenthesis, cursor);
            return nullptr;
        }
        cursor = skipBlanks(cursor + 1);
    }
}

/// Gives `macro` its body: the definition text, read as an expression when a condition first asks
/// for its value. False after reporting that memory ran out.
bool setBody(ParseError& error, SYMBOL& macro, const char* body) {
    if (!*body)
        return true;
    if (!macro.setDefinitionText(body, std::strlen(body))) {
        error.report(PreprocessError::OutOfMemory, nullptr);
        return false;
    }
    macro.readBodyWhenAsked();
    return true;
}

/// `#define name`, `#define name body`, `#define name(parameters) body`. The body is the rest of
/// the line, so nothing after it can be an unmatched `)`.
const char* parseDefine(ParseError& error, DIRECTIVE& directive, const char* cursor) {
    const char* name = skipBlanks(cursor);
    const char* nameEnd = identifierEnd(name);
    if (!nameEnd) {
        error.report(PreprocessError::ExpectingSymbol, name);
        return name;
    }
    // The body is the tail of the rest of the line, which is its room in the symbol's block.
    SymbolRef macro = SYMBOL::create(name, static_cast<std::size_t>(nameEnd - name), std::strlen(nameEnd));
    if (!macro) {
        error.report(PreprocessError::OutOfMemory, nullptr);
        return nameEnd;
    }
    cursor = nameEnd;
    // Only a `(` right after the name opens a parameter list: `#define X (a)` has the body `(a)`.
    if (*cursor == '(')
        cursor = parseParameters(error, *macro, cursor + 1);
    if (!cursor || !setBody(error, *macro, skipBlanks(cursor)))
        return nameEnd;
    directive.operand = std::move(macro);
    return cursor + std::strlen(cursor);
}

const char* parseCondition(ParseError& error, DIRECTIVE& directive, const char* cursor, bool fullMode) {
    if (fullMode) {
        directive.condition = cursor;
        return cursor + std::strlen(cursor);
    }
    if (ExpressionTree condition = parseExpression(&cursor, error))
        directive.operand = std::move(condition);
    else
        error.report(PreprocessError::ExpectingExpression, skipBlanks(cursor));
    return cursor;
}

/// The pragmas that change what a run knows, from the text after `pragma`: `once`,
/// `push_macro("NAME")` and `pop_macro("NAME")`.
void readPragma(DIRECTIVE& directive, const char* text) {
    text = skipBlanks(text);
    if (matchKeyword(text, "once")) {
        directive.pragmaOnce = true;
        return;
    }
    PragmaMacro kind = PragmaMacro::None;
    const char* cursor = nullptr;
    if ((cursor = matchKeyword(text, "push_macro")))
        kind = PragmaMacro::Push;
    else if ((cursor = matchKeyword(text, "pop_macro")))
        kind = PragmaMacro::Pop;
    else
        return;
    cursor = skipBlanks(cursor);
    if (*cursor != '(')
        return;
    cursor = skipBlanks(cursor + 1);
    if (*cursor != '"')
        return;
    const char* name = cursor + 1;
    const char* end = identifierEnd(name);
    if (!end || *end != '"' || *skipBlanks(end + 1) != ')')
        return;
    if ((directive.pragmaMacroName = copyText(name, static_cast<std::size_t>(end - name))))
        directive.pragmaMacro = kind;
}

/// `_Pragma("…")` at `at` in a line's text: its string, destringized, read as a `#pragma`.
void readOperatorPragma(DIRECTIVE& directive, const char* at) {
    const char* cursor = skipBlanks(at + 7);
    if (*cursor != '(')
        return;
    cursor = skipBlanks(cursor + 1);
    if (*cursor != '"')
        return;
    std::string pragma;
    for (++cursor; *cursor && *cursor != '"'; ++cursor) {
        if (*cursor == '\\' && (cursor[1] == '"' || cursor[1] == '\\'))
            ++cursor;
        pragma.push_back(*cursor);
    }
    readPragma(directive, pragma.c_str());
}

/// The words of a text line that full mode reads although it does not expand the line: each
/// `_Pragma("…")`, and each `__COUNTER__`, which counts as used. (One made by a macro of the line
/// is not seen.) One walk over the line's underscores.
void readUnderscoredWords(DIRECTIVE& directive, const char* text) {
    for (const char* at = std::strchr(text, '_'); at; at = std::strchr(at + 1, '_')) {
        if (at > text && isIdentifierChar(at[-1]))
            continue;
        if (std::strncmp(at, "_Pragma", 7) == 0 && !isIdentifierChar(at[7]))
            readOperatorPragma(directive, at);
        else if (std::strncmp(at, "__COUNTER__", 11) == 0 && !isIdentifierChar(at[11]))
            ++directive.counterUses;
    }
}

struct Keyword {
    const char* text;
    DirectiveKind kind;
};

// A keyword matches only as a whole word, so `ifdef` never reads as `if`. The kind of `include`
// follows from its delimiter.
constexpr Keyword kKeywords[] = {
    {"include", DIR_INCLUDE_USER}, {"define", DIR_DEFINE}, {"ifndef", DIR_IFNDEF},
    {"ifdef", DIR_IFDEF},          {"undef", DIR_UNDEF},   {"endif", DIR_ENDIF},
    {"elif", DIR_ELIF},            {"else", DIR_ELSE},     {"if", DIR_IF},
};

/// The directive after the `#` and its blanks; the position after its operand.
const char* parseDirective(ParseError& error, DIRECTIVE& directive, const char* cursor, bool fullMode,
                           bool elifDefined) {
    if (elifDefined && *cursor == 'e') {
        for (const auto& [keyword, test] : {std::pair{"elifdef", DefinedTest::Defined}, std::pair{"elifndef", DefinedTest::NotDefined}}) {
            if (const char* after = matchKeyword(cursor, keyword)) {
                directive.kind = DIR_ELIF;
                directive.keyword = keyword;
                directive.definedTest = test;
                readName(error, directive, &after);
                return after;
            }
        }
    }
    if (fullMode && (*cursor == 'a' || *cursor == 'u')) {
        for (const auto& [keyword, kind] :
             {std::pair{"assert", AssertionDirective::Assert}, std::pair{"unassert", AssertionDirective::Unassert}}) {
            if (const char* after = matchKeyword(cursor, keyword)) {
                directive.kind = DIR_OTHER;
                directive.keyword = keyword;
                directive.assertion = kind;
                directive.assertionText = skipBlanks(after);
                return cursor;
            }
        }
    }
    if (fullMode && (*cursor == 'i' || *cursor == 'p')) {
        if (const char* after = matchKeyword(cursor, "include_next")) {
            directive.includeNext = true;
            return parseInclude(error, directive, after, fullMode);
        }
        if (const char* after = matchKeyword(cursor, "import")) {
            directive.importOnce = true;
            return parseInclude(error, directive, after, fullMode);
        }
        if (const char* after = matchKeyword(cursor, "pragma")) {
            directive.kind = DIR_OTHER;
            readPragma(directive, after);
            return cursor;
        }
    }
    for (const Keyword& keyword : kKeywords) {
        if (keyword.text[0] != *cursor) // most keywords differ at once
            continue;
        const char* after = matchKeyword(cursor, keyword.text);
        if (!after)
            continue;
        directive.kind = keyword.kind;
        directive.keyword = keyword.text;
        switch (keyword.kind) {
        case DIR_INCLUDE_USER:
            return parseInclude(error, directive, after, fullMode);
        case DIR_DEFINE:
            return parseDefine(error, directive, after);
        case DIR_IFDEF:
        case DIR_IFNDEF:
        case DIR_UNDEF:
            readName(error, directive, &after);
            return after;
        case DIR_IF:
        case DIR_ELIF:
            return parseCondition(error, directive, after, fullMode);
        default: // `#else`, `#endif`
            return after;
        }
    }
    directive.kind = DIR_OTHER;
    return cursor;
}

/// A `}` closes a brace of this line while one is open, else a block opened on an earlier line.
/// Braces in raw strings (when the scanner reads them) are text.
void countBraces(DIRECTIVE& directive, const char* text, bool rawStrings) {
    static constexpr StopTable kBraces("{}");
    static constexpr StopTable kBracesOrRawString("{}R");
    std::uint32_t closeCount = 0;
    std::uint32_t openCount = 0;
    const StopTable& stops = rawStrings && mayHoldRawString(text) ? kBracesOrRawString : kBraces;
    for (const char* brace = findOutsideLiterals(text, stops); brace; brace = findOutsideLiterals(brace + 1, stops)) {
        if (*brace == 'R') {
            RawDelimiter delimiter;
            if (const char* body = rawStringBody(text, brace, &delimiter)) {
                const char* close = rawStringClose(body, delimiter);
                if (!close)
                    break;
                brace = close - 1;
            }
            continue;
        }
        if (*brace == '{')
            ++openCount;
        else if (openCount > 0)
            --openCount;
        else
            ++closeCount;
    }
    directive.operand = Braces{closeCount, openCount};
}

void parseText(ParseError& error, DIRECTIVE& directive, bool withBraces, bool fullMode, bool rawStrings,
               bool elifDefined) {
    const char* cursor = skipBlanks(directive.text);
    const bool digraph = fullMode && cursor[0] == '%' && cursor[1] == ':';
    if (digraph)
        ++cursor; // `%:` is `#`
    if (*cursor != '#' && !digraph) {
        directive.kind = DIR_TEXT;
        if (withBraces)
            countBraces(directive, cursor, rawStrings);
        if (fullMode)
            readUnderscoredWords(directive, cursor);
        return;
    }
    cursor = skipBlanks(cursor + 1);
    if (!*cursor) {
        directive.kind = DIR_OTHER;
        return;
    }
    cursor = parseDirective(error, directive, cursor, fullMode, elifDefined);
    if (directive.kind != DIR_OTHER && !error.failed()) {
        cursor = skipBlanks(cursor);
        if (*cursor == ')')
            error.report(PreprocessError::UnmatchedParenthesis, cursor);
    }
}

/// Puts the error marker in place of the character that the error position names; a position at
/// the end of the text (something missing) marks nothing.
void markError(const ParseError& error, DIRECTIVE& directive, std::size_t length) {
    directive.error = error.code;
    directive.errorText = directive.text;
    const char* position = error.position;
    if (!directive.text || !position)
        return;
    const auto offset = reinterpret_cast<std::uintptr_t>(position) - reinterpret_cast<std::uintptr_t>(directive.text);
    if (offset < length)
        directive.text[offset] = kErrorMarker;
}

} // namespace

Owned<SOURCE_SCANNER> createScanner(bool countBraces) {
    Owned<SOURCE_SCANNER> scanner = makeOwned<SOURCE_SCANNER>();
    if (scanner)
        scanner->countBraces = countBraces;
    return scanner;
}

bool addPhysicalLine(SOURCE_SCANNER& scanner, const char* text, std::uint32_t physicalLine,
                     std::uint32_t attributedLine) {
    if (scanner.trigraphs && std::strstr(text, "??"))
        text = withoutTrigraphs(scanner, text);
    const bool insideRawString = scanner.continued && scanner.inRawString;
    const bool afterBackslash = scanner.continued && !scanner.inComment && !insideRawString;
    if (!scanner.continued) {
        scanner.firstLine = physicalLine;
        scanner.line = attributedLine;
        scanner.length = 0;
    }
    // A UTF-8 byte-order mark is no part of the text: `#include` after it is still a directive.
    if (physicalLine == 1 && std::strncmp(text, "\xEF\xBB\xBF", 3) == 0)
        text += 3;
    const char* end = text + std::strlen(text);
    // The line can only shrink on its way in: room for all of it, the line feed and the NUL.
    if (!reserve(scanner, scanner.length + static_cast<std::size_t>(end - text) + 2)) {
        dropText(scanner);
        scanner.continued = 0;
        scanner.inRawString = 0;
        return true;
    }
    if (insideRawString) {
        scanner.text[scanner.length++] = '\n'; // the raw string keeps its line ends and blanks
    } else if (afterBackslash && scanner.fullMode) {
        // Compilers splice the lines before anything else: `#def\` and `ine X` are `#define X`,
        // and the blanks that start the next line stay.
    } else if (afterBackslash) {
        scanner.text[scanner.length++] = '\n';
        text = skipBlanks(text);
    }
    appendOutsideComments(scanner, text, end);
    // A block comment or a raw string that spans lines keeps the logical line open; a backslash at
    // the end of a raw string's line is its own character, not a splice.
    scanner.continued = scanner.inComment || scanner.inLineComment || scanner.inRawString || cutContinuation(scanner);
    scanner.text[scanner.length] = '\0';
    return !scanner.continued;
}

Owned<DIRECTIVE> parseLogicalLine(SOURCE_SCANNER& scanner) {
    ParseError& error = scanner.error;
    error.clear();
    const std::size_t length = scanner.length;
    Owned<DIRECTIVE> directive = createDirective(scanner.text, length);
    scanner.text = nullptr;
    scanner.length = 0;
    if (!directive)
        return nullptr;
    directive->firstLine = scanner.firstLine;
    directive->line = scanner.line;
    if (directive->text)
        parseText(error, *directive, scanner.countBraces, scanner.fullMode, scanner.rawStrings,
                  scanner.fullMode && scanner.elifDefined);
    else
        error.report(PreprocessError::OutOfMemory, nullptr);
    markError(error, *directive, length);
    return directive;
}

} // namespace znl
