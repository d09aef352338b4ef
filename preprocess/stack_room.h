// How deep a recursive reading of one line may go: as deep as the thread's stack allows, with room
// left for everything that runs above it.
#pragma once

namespace znl {

/// Whether the calling thread's stack has room for one more level of a recursive reading (macro
/// arguments inside macro arguments, parentheses inside parentheses): false when less than a
/// safety margin is left, so that a line nested deeper than the stack can hold fails with a
/// message instead of the program. The margin is far above what any one level needs.
bool stackHasRoom();

} // namespace znl
