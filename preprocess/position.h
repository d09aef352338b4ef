// Where a definition or undefinition took effect, and how that place maps to a line of the document.
#pragma once

#include "preprocess/chain.h"

#include <cstdint>

namespace znl {

/// The top-level line of an undefinition that lies after the included file a table was copied for:
/// the definition it ends stays in force throughout that document.
inline constexpr std::uint32_t kLineOutsideDocument = UINT32_MAX;

enum class PositionKind { Definition, Undefinition };

/// A place in the processed files: the include lines that led to the file, then the line in it.
///
/// The *sequence* of a position is its `lineChain` followed by its `line`; positions are ordered by
/// comparing sequences element by element as unsigned numbers, which is the order in which the run
/// met them. Sequences are absolute (they start in the run's top-level file) even in a table copied
/// for an included file.
///
/// A position holds a reference to each of its chains. It is unset (`isSet()` false) until
/// `set`; a symbol's `undefinedAt` stays unset while no `#undef` ended the definition.
struct POSITION {
    /// Element k is the physical line of the `#include` in the file at include depth k through which
    /// processing reached this position's file; empty for the top-level file.
    ChainRef lineChain;
    /// The physical line of the directive in its own file; 0 places the position before the document
    /// (predefined and user-defined symbols, everything in the preinclude file).
    std::uint32_t line = 0;
    /// Definitions only: the file-list indices of the files on the include path, outermost first.
    /// It has one element per element of the sequence, except for line-0 positions, whose chains are
    /// both empty. Null in an undefinition.
    ChainRef fileChain;

    POSITION() = default;
    POSITION(const POSITION&) = delete;
    POSITION& operator=(const POSITION&) = delete;

    bool isSet() const { return static_cast<bool>(lineChain); }
    /// Records the place; `fileChain` may be null. Precondition: `lineChain` is not null.
    void set(ChainRef lineChain, std::uint32_t line, ChainRef fileChain);
    /// Gives back the chains and unsets the position.
    void clear();

    /// Precondition for both: `isSet()`; k < `sequenceLength()`.
    std::uint32_t sequenceLength() const { return static_cast<std::uint32_t>(lineChain->count + 1u); }
    std::uint32_t sequenceAt(std::uint32_t k) const { return k < lineChain->count ? (*lineChain)[k] : line; }
};

/// The order of the first `n` elements of `position`'s sequence against `values`: negative, 0 or
/// positive. Precondition: n <= `position.sequenceLength()`.
int compareSequence(const POSITION& position, const std::uint32_t* values, std::uint32_t n);

/// The line of the document to which `position` belongs, for a table whose `context` is the include
/// path of its document (empty for a table built by a run):
/// - 0 for a position that lies before the document (and for any definition at line 0);
/// - `kLineOutsideDocument` for an undefinition that lies after it;
/// - the line of the `#include` in the document's own file for a position in a file it includes;
/// - the position's own line for one in the document's own file.
std::uint32_t topLevelLine(const POSITION& position, PositionKind kind, const CHAIN& context);

} // namespace znl
