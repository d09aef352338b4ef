// Physical lines into logical lines, and each logical line into a DIRECTIVE.
#pragma once

#include "platform/core/engine_containers.h"
#include "platform/core/memory.h"
#include "preprocess/directive.h"
#include "preprocess/preprocess_error.h"
#include "preprocess/raw_strings.h"

#include <cstddef>
#include <cstdint>

namespace znl {

/// The byte that stands in the shown text of a directive in place of the character where its
/// error was found (an inverted question mark in the Windows character set).
inline constexpr char kErrorMarker = static_cast<char>(0xBF);

/// The state that carries over from one physical line to the next while a file is scanned.
struct SOURCE_SCANNER {
    SOURCE_SCANNER() = default;
    ~SOURCE_SCANNER() { release(buffer); }
    SOURCE_SCANNER(const SOURCE_SCANNER&) = delete;
    SOURCE_SCANNER& operator=(const SOURCE_SCANNER&) = delete;

    std::uint32_t line = 0;      ///< attributed line of the logical line being assembled
    std::uint32_t firstLine = 0; ///< physical line of its first physical line
    char* text = nullptr;        ///< the text assembled so far, or null
    std::uint32_t inComment = 0; ///< the text so far ends inside a block comment
    /// Full mode: a line comment ended with a backslash, so the next physical line is comment too
    /// (compilers splice lines before they look for comments).
    std::uint32_t inLineComment = 0;
    std::uint32_t continued = 0; ///< the logical line goes on with the next physical line
    std::uint32_t countBraces = 0;
    /// Lines are read as today's compilers read them (full mode): a comment leaves a blank, `%:`
    /// is `#`, and the condition of `#if`/`#elif` is kept as text for the full evaluator.
    std::uint32_t fullMode = 0;
    /// Full mode: `#elifdef` and `#elifndef` are directives (gcc's GNU modes, C2X and C++23).
    std::uint16_t elifDefined = 0;
    /// Full mode, the ISO modes before C++17: trigraphs are read (`??=` is `#`).
    std::uint16_t trigraphs = 0;
    /// Full mode, ISO C90: `//` starts no comment.
    std::uint16_t noLineComments = 0;
    /// A physical line with its trigraphs replaced.
    EngineString translated;
    /// C++ in full mode: raw strings are read, and one may span lines of a text line.
    std::uint32_t rawStrings = 0;
    /// The text so far ends inside a raw string, whose delimiter is `rawDelimiter`.
    std::uint32_t inRawString = 0;
    RawDelimiter rawDelimiter;
    std::size_t length = 0;   ///< of `text`
    /// The storage of `text`, kept from one logical line to the next so that it grows only for
    /// the longest; `text` is `buffer` while a logical line is assembled.
    char* buffer = nullptr;
    std::size_t capacity = 0; ///< of `buffer`
    /// The error state of the logical line being parsed.
    ParseError error;
};

/// A scanner that counts braces in text lines when `countBraces` (for block nesting); null when
/// memory is exhausted.
Owned<SOURCE_SCANNER> createScanner(bool countBraces);

/// Adds physical line `physicalLine` (text without its line end) with the attributed line
/// `attributedLine`; true when the logical line is complete and can be parsed, false when it goes
/// on with the next physical line (`continued`; after the file's last line that is an unfinished
/// logical line). When memory is exhausted the text assembled so far is dropped and the line is
/// complete: its parse reports "Out of memory!".
bool addPhysicalLine(SOURCE_SCANNER& scanner, const char* text, std::uint32_t physicalLine,
                     std::uint32_t attributedLine);

/// Parses the complete logical line and moves its text out of the scanner (into the record,
/// `createDirective`); null when memory is exhausted. Clears the scanner's error state first and
/// leaves it as the record's error.
Owned<DIRECTIVE> parseLogicalLine(SOURCE_SCANNER& scanner);

} // namespace znl
