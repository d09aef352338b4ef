// Processing one source file from its first line to its last, and the files it includes.
#pragma once

#include "platform/core/engine_containers.h"
#include "preprocess/condition_stack.h"
#include "preprocess/record_arena.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace znl {

class BLOCK_LIST;
class RunContext;
class SOURCE_FILE;
class SYMBOL_TABLE;

/// `processFile` flags.
enum ProcessFlags : std::uint16_t {
    kProcessUserIncludes = 1,   ///< process `#include "…"` files
    kProcessSystemIncludes = 2, ///< process `#include <…>` files
    /// Re-scan with a table that must not change (copied for an included document): no files are
    /// entered or left and no lines are recorded.
    kFixedTable = 4,
};

/// At most this many files are being processed at once, the top-level file included: a file that
/// includes itself without a guard would otherwise recurse without end.
inline constexpr std::uint32_t kMaxNestedFiles = 200;

/// Processes `file` with `symbols` in `run`: every logical line goes through the scanner and the
/// conditional stack, included files are processed where their `#include` is included, and with
/// `blocks` the braces of included text lines become blocks. With a background control the user
/// may cancel the run or send it to the background before each logical line.
///
/// Returns a result code: 0 done (the file's visible map is replaced and `visibleCount` set),
/// 1 stopped after a report, 6 out of memory, 7 user abort. The file keeps its previous map on
/// failure.
int processFile(RunContext& run, SOURCE_FILE& file, SYMBOL_TABLE& symbols, std::uint32_t flags, BLOCK_LIST* blocks);

/// The include processor of a run: finds a file in the run's include directories and processes
/// it as an included file at the attributed line of its `#include` (0: the preinclude file); a
/// file that cannot be loaded asks whether to go on without it.
class IncludedFiles final : public IncludeProcessor {
public:
    explicit IncludedFiles(RunContext& run) : run_(run) {}

    bool processInclude(const char* fileName, SYMBOL_TABLE& symbols, std::uint32_t attributedLine, bool includeUser,
                        bool includeSystem) override;
    /// Full mode: a quoted name beside the including file first, then the run's directories;
    /// `#include_next` after the directory the including file came from; a file that said
    /// `#pragma once` is not processed again.
    bool processInclude(const IncludeRequest& request, SYMBOL_TABLE& symbols, std::uint32_t attributedLine,
                        bool includeUser, bool includeSystem) override;
    void markOnce(const char* path) override { once_.insert(kept(path)); }
    /// Whether the include of `request` would find a file (`__has_include`), searched as it is.
    bool wouldFind(const IncludeRequest& request) const;
    /// Full mode: `path` is wrapped whole in `#ifndef guard` … `#endif`; while `guard` is
    /// defined, including it again changes nothing, so it is neither opened nor read.
    void noteGuard(std::string_view path, std::string_view guard) {
        guards_.insert_or_assign(kept(path), records_.keepText(guard));
    }

private:
    /// The includer's directory, where a quoted include looks first; empty when it looks in none.
    std::string directoryBeside(const IncludeRequest& request) const;
    /// The first directory of the run's list that the search of `request` tries.
    std::size_t firstDirectory(const IncludeRequest& request) const;
    bool processLoaded(SOURCE_FILE& file, SYMBOL_TABLE& symbols, std::uint32_t attributedLine, bool includeUser,
                       bool includeSystem);

    using TextSet = std::unordered_set<std::string_view, std::hash<std::string_view>, std::equal_to<std::string_view>,
                                       ArenaAllocator<std::string_view>>;
    template <class Value>
    using TextMap = std::unordered_map<std::string_view, Value, std::hash<std::string_view>,
                                       std::equal_to<std::string_view>,
                                       ArenaAllocator<std::pair<const std::string_view, Value>>>;
    /// The run's one copy of `path`, made when new.
    std::string_view kept(std::string_view path);

    RunContext& run_;
    /// The texts and tables below: a run that includes ten thousand headers records each path
    /// once and frees them all together.
    RecordArena records_;
    /// The texts of the paths that the tables below name.
    TextSet paths_{ArenaAllocator<std::string_view>(records_)};
    /// Every file processed so far (`#import`).
    TextSet processed_{ArenaAllocator<std::string_view>(records_)};
    TextSet once_{ArenaAllocator<std::string_view>(records_)};
    /// The index of the include directory each included file came from, for `#include_next`.
    TextMap<std::size_t> foundIn_{ArenaAllocator<TextMap<std::size_t>::value_type>(records_)};
    TextMap<std::string_view> guards_{ArenaAllocator<TextMap<std::string_view>::value_type>(records_)};
    /// Where a name was found, by where the search began: most headers are included many times,
    /// and a search costs a failed open per directory before the one that holds the file.
    struct Found {
        std::string_view path;
        std::size_t index;
        bool fromSearch;
    };
    TextMap<Found> found_{ArenaAllocator<TextMap<Found>::value_type>(records_)};
};

} // namespace znl
