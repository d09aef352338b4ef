// The process-wide list of the files that recorded positions name by index.
#pragma once

#include <cstdint>

namespace znl {

/// Distinct file paths, compared exactly, in the order they were first entered. A file index of a
/// position's `fileChain` is a place in this list. The list lives as long as any symbol table of the
/// process: the last table destroyed empties it.
class FileList {
public:
    /// The index of `path`, appended when missing; false when memory is exhausted.
    static bool indexOf(const char* path, std::uint32_t* index);
    /// The path at `index`, or null when there is none.
    static const char* path(std::uint32_t index);
    static std::uint32_t count();

private:
    friend class SYMBOL_TABLE;
    static void tableCreated();
    static void tableDestroyed();
};

} // namespace znl
