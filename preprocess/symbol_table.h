// The macro definitions of a preprocessing run, each with the places where it took effect and
// ended, answering which definition is in force at any line of the document.
#pragma once

#include "platform/core/item_array.h"
#include "platform/core/memory.h"
#include "preprocess/chain.h"
#include "preprocess/position.h"
#include "preprocess/record_arena.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_name_index.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace znl {

/// The reserved name under which include events are recorded; `>` cannot occur in an identifier,
/// so no expression or directive can name it.
inline constexpr char kIncludeMarkerName[] = "ZZZZ>>>>";

class SYMBOL_TABLE;
class SymbolBucket;

/// An `#include` the run recorded: the table, the include marker (one reference held) and through
/// it the included file's path and include path. An empty context (`!context`) stands for none.
///
/// The *include path* is the marker's sequence: the include lines that led to the including file,
/// then the line of this `#include`. The table must still exist when the context is used to copy it.
class IncludeContext {
public:
    IncludeContext() = default;
    IncludeContext(const SYMBOL_TABLE* table, SYMBOL* marker) : table_(table), marker_(SymbolRef::share(marker)) {}

    explicit operator bool() const { return static_cast<bool>(marker_); }
    const SYMBOL_TABLE* table() const { return table_; }
    const SYMBOL* marker() const { return marker_.get(); }
    /// The included file's path (the marker's definition text), or "" for an empty context.
    const char* path() const;
    /// The include path; see the class comment. Precondition: not empty.
    const POSITION& includePath() const { return marker_->definedAt; }

private:
    friend class SYMBOL_TABLE; // a copied table holds the marker too

    const SYMBOL_TABLE* table_ = nullptr;
    SymbolRef marker_;
};

/// Every definition that a run recorded, in buckets by a hash of the name, and by name: the
/// lookups go straight to a name's own definitions, and an `#undef` to the ones still open, so
/// that tens of thousands of macros cost no more per line than ten.
///
/// The table is never rewritten in place: a definition is appended to its bucket and an `#undef`
/// only sets the `undefinedAt` of the definition it ends. Whether a name is defined at a line is
/// answered by looking for a definition whose range of top-level lines holds that line, so the
/// same table serves the run while it fills it and the browser and views afterwards.
///
/// Lines given to the lookups are *top-level lines*: lines of the table's document, where a
/// position inside an included file counts as the line of the `#include` that led to it and
/// predefined symbols count as line 0. A table built by a run has an empty context and its document
/// is the run's top-level file; a table copied for an included file has that file's include path
/// as its context and sees the file as its document (see `topLevelLine` in position.h).
///
/// Entries hold a reference to their symbol. Symbol pointers returned by the lookups stay valid as
/// long as the table holds the symbol (or the caller took a reference).
class SYMBOL_TABLE {
public:
    static constexpr std::uint32_t kDefaultSize = 107;
    static constexpr std::uint32_t kMinSize = 2;
    static constexpr std::uint32_t kMaxSize = 3840;

    /// `options` bits: what the run that built the table processed.
    enum : std::uint16_t {
        kPreincludeProcessed = 1,
        kIncludedFilesProcessed = 2,
        kSystemIncludedFilesProcessed = 4,
    };

    /// Walks every entry, bucket by bucket, each bucket in recording order; start from `{}`.
    struct Iterator {
        std::uint32_t bucket = 0;
        std::uint32_t index = 0;
    };

    /// An empty table of `size` buckets (0 gives `kDefaultSize`; the caller reads the setting
    /// "SymbolHashTableSize"), clamped to `kMinSize` .. `kMaxSize`; null when memory is exhausted.
    /// Releasing the table releases every entry, symbol reference, chain and stack; the last table
    /// of the process also empties the file list.
    static Owned<SYMBOL_TABLE> create(std::uint32_t options, std::uint32_t size);
    /// A new table for the document of an included file, holding every definition in force where
    /// the file was included or made inside it, sharing the symbols. Definitions made after the file
    /// was finished are left out; undefinitions made after it count as outside the document, so the
    /// definitions they end stay in force throughout it. Null when memory is exhausted (or `context`
    /// is empty).
    static Owned<SYMBOL_TABLE> copyForIncludedFile(const IncludeContext& context);

    // Recording, while a run processes files. Not used on a copied table.

    /// Starts the processing of a file (not the preinclude file): the file's include path and file
    /// chain become those of the definitions made until the matching `leaveFile`. False when memory
    /// is exhausted; the table is then as before the call and `leaveFile` must not follow.
    bool enterFile(const char* path);
    /// Ends the processing of the innermost file and, for an included file, records its include
    /// marker at the `#include` line. False when memory is exhausted (the marker is then missing;
    /// the stacks are popped all the same).
    bool leaveFile(const char* path);
    /// The physical line being processed in the innermost file (the line of an `#include` when the
    /// next `enterFile` comes).
    void setCurrentLine(std::uint32_t line) { currentLine_ = line; }
    /// Records `symbol` as defined at physical line `line` of the innermost file (0: before the
    /// document, with empty chains). The table takes its own reference; earlier definitions of the
    /// name stay as they are. False when memory is exhausted or the bucket is full.
    /// Precondition: the symbol was not defined before.
    bool define(SYMBOL* symbol, std::uint32_t line);
    /// Ends every open definition of `name` whose top-level line is at most `attributedLine`,
    /// placing the `#undef` at physical line `line` of the innermost file; none when no definition
    /// qualifies. A name defined twice (a header read twice without a guard) is undefined by one
    /// `#undef`, as every compiler has it: ending only the first would keep the second in force.
    void undefine(std::uint32_t attributedLine, const char* name, std::uint32_t line);

    // Lookups. Never fail.

    /// Whether a definition of `name` is in force at top-level line `line`.
    bool isDefined(const char* name, std::uint32_t line) const { return findInForce(name, line) != nullptr; }
    /// The most recent definition of `name` in force at top-level line `line`, or null.
    SYMBOL* findInForce(const char* name, std::uint32_t line) const;
    /// The n-th most recent definition of `name` (0: the latest), or null.
    SYMBOL* nthDefinition(const char* name, std::uint32_t n) const;
    /// The number of entries in all buckets.
    std::uint32_t count() const;
    /// The next entry, or null after the last.
    SYMBOL* next(Iterator& iterator) const;
    /// The top-level line of a position of this table's symbols.
    std::uint32_t topLevelLine(const POSITION& position, PositionKind kind) const {
        return znl::topLevelLine(position, kind, *context_);
    }
    /// Whether `symbol`, an entry of this table, is in force at top-level line `line`.
    bool inForce(const SYMBOL& symbol, std::uint32_t line) const;
    /// "[%u-%u]  %s" with the top-level lines of `definedAt` and `undefinedAt` and the name, or
    /// "[%u]  %s" while the definition is open; a function-like macro adds " (", its parameter names
    /// joined by ", " and ")".
    std::string browseText(const SYMBOL& symbol) const;
    /// The include recorded exactly at top-level line `line`, or an empty context.
    IncludeContext findIncludeAtLine(std::uint32_t line) const;
    /// The `#include` through which the file at include depth `depth` of `position`'s include path
    /// was entered (0 or a depth beyond the path: the position's own file), or an empty context for
    /// a position in the top-level file.
    IncludeContext includeContextOf(const POSITION& position, std::uint32_t depth) const;

    /// Gives back the spare room of every bucket (after a run).
    void shrink();

    /// The bucket of `name` among `size` buckets: 127·s[0] + 137·s[n/2] + 147·s[n-1] in 16 bits,
    /// with the characters as signed 8-bit values, taken modulo `size`; bucket 0 for "".
    static std::uint32_t bucketOf(const char* name, std::uint32_t size);

    std::uint32_t size() const { return size_; }
    std::uint32_t options() const { return options_; }
    /// The include path of the table's document: empty for a table built by a run.
    const CHAIN& context() const { return *context_; }
    /// Whether the table was copied for an included file (a run must not record into it).
    bool isCopyForIncludedFile() const { return context_->count != 0; }
    /// The include marker a copied table was made from, or null.
    const SYMBOL* includeMarker() const { return includeMarker_.get(); }

private:
    SYMBOL_TABLE(std::uint32_t options, std::uint32_t size);
    ~SYMBOL_TABLE();
    friend struct ReleaseOwned;
    template <class T, class... Args> friend Owned<T> makeOwnedWithRoom(std::size_t, Args&&...);

    bool makeBuckets();
    /// Pushes the chains of the file just entered: copies of `includeLines_` and `fileStack_`.
    bool pushEnteredFileChains();
    const DefinitionsOfName* recordOf(const char* name) const { return names_.find(name); }
    /// Adds `symbol`, an entry just appended to its bucket, to its name's record; false when memory
    /// is exhausted (the record is then as before).
    bool indexEntry(SYMBOL* symbol);
    std::uint32_t definedLine(const SYMBOL& symbol) const {
        return topLevelLine(symbol.definedAt, PositionKind::Definition);
    }
    std::uint32_t undefinedLine(const SYMBOL& symbol) const {
        return topLevelLine(symbol.undefinedAt, PositionKind::Undefinition);
    }

    /// `size_` buckets.
    SymbolBucket* buckets_ = nullptr;
    ChainRef context_ = emptyChain();
    /// The file-list indices of the files being processed, outermost first.
    TypedItemArray<std::uint32_t> fileStack_{10, 10};
    /// A copy of `fileStack_` per file being processed, made when it was entered.
    ChainList fileChains_{10, 10};
    std::uint32_t currentLine_ = 0;
    /// For each nested file, the line of the `#include` that opened it.
    TypedItemArray<std::uint32_t> includeLines_{10, 10};
    /// A copy of `includeLines_` per file being processed, made when it was entered.
    ChainList lineChains_{10, 10};
    std::uint32_t size_;
    /// The index by name and its lists, released at once with the table.
    RecordArena arena_;
    SymbolNameIndex names_{arena_};
    SymbolRef includeMarker_;
    std::uint32_t options_;
};

} // namespace znl
