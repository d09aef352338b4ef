// Where a file's lines held NUL bytes. The line store keeps lines as C strings, so those bytes live
// there as blanks (as compilers read them); a line saved as it was loaded gets them back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace znl {

class NulByteRuns {
public:
    /// Blanks every NUL of a file's `bytes` and records where each run of them stood, by line as
    /// `FileLineSource` splits the bytes; false when there was none (the records are then empty).
    bool take(std::string& bytes);
    bool empty() const { return runs_.empty(); }
    void clear() { runs_.clear(); }

    // Edits keep the records on their lines; a line the user changed keeps its blanks.
    void lineInserted(std::uint32_t n);
    void lineDeleted(std::uint32_t n);
    void lineReplaced(std::uint32_t n);

    /// Line n's stored `text` with its NUL bytes back, built in `out`; `text` itself when the line
    /// had none.
    std::string_view restore(std::uint32_t n, std::string_view text, std::string& out) const;

private:
    struct Run {
        std::uint32_t line;
        std::uint32_t start; ///< byte offset in the line
        std::uint32_t length;
    };
    /// Index of the first run of line n or of a later line.
    std::size_t firstOf(std::uint32_t n) const;

    std::vector<Run> runs_; ///< by line, then by start
};

} // namespace znl
