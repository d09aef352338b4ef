// Physical lines into logical lines, and each logical line into a DIRECTIVE.
#pragma once

#include "preprocess/directive.h"

#include <cstdint>

namespace znl {

/// The state that carries over from one physical line to the next while a file is scanned.
struct SOURCE_SCANNER {
    std::uint16_t line = 0;      ///< attributed line of the logical line being assembled
    std::uint16_t firstLine = 0; ///< physical line of its first physical line
    char* text = nullptr;        ///< the text assembled so far, or null
    std::uint16_t inComment = 0; ///< the text so far ends inside a block comment
    std::uint16_t continued = 0; ///< the logical line goes on with the next physical line
    std::uint16_t countBraces = 0;
};

/// A scanner that counts braces in text lines when `countBraces` (for block nesting); null when
/// memory is exhausted.
SOURCE_SCANNER* createScanner(bool countBraces);
void destroyScanner(SOURCE_SCANNER* scanner);

/// Adds physical line `physicalLine` (text without its line end) with the attributed line
/// `attributedLine`; true when the logical line is complete and can be parsed.
bool addPhysicalLine(SOURCE_SCANNER& scanner, const char* text, std::uint16_t physicalLine,
                     std::uint16_t attributedLine);

/// Parses the complete logical line and moves its text out of the scanner; null when memory is
/// exhausted. Clears the parse error state first.
DIRECTIVE* parseLogicalLine(SOURCE_SCANNER& scanner);

} // namespace znl
