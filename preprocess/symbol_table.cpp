// Recording definitions, include events and undefinitions, and answering which are in force.
#include "preprocess/symbol_table.h"

#include "platform/core/memory.h"
#include "platform/core/message_boxes.h"
#include "preprocess/file_list.h"
#include "preprocess/symbol_bucket.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace znl {

namespace {

// Records macro definitions twice: in hash buckets that hold the entries for walking, and in a
// by-name index that serves the lookups. enterFile and leaveFile keep stacks of include lines and
// file indices, whose snapshots define and undefine attach to positions, so setCurrentLine must
// precede a nested enterFile. Leaving an included file records a marker symbol, through which the
// include can later be found and a table copied for that file. Lookups by line turn positions into
// top-level lines and walk a name's definitions from the newest back.
template <class T> const std::uint32_t* valuesOf(const TypedItemArray<T>& items) {
    return static_cast<const std::uint32_t*>(items.at(0));
}

void removeLast(ItemArray& items) { items.removeAt(static_cast<std::uint32_t>(items.count() - 1)); }

template <class T> T last(const TypedItemArray<T>& items) { return items[static_cast<std::uint32_t>(items.count() - 1)]; }

/// Whether a definition belongs in a copy for the included file at include path `path`: it was made
/// before the `#include`, or inside the included file (or deeper). Definitions of the including
/// files made after the `#include` were met after the file was finished.
bool madeBeforeOrInside(const POSITION& definedAt, const CHAIN& path) {
    const std::uint32_t depth = definedAt.lineChain->count;
    // A definition at the same depth or deeper is judged by its leading path.count lines: with
    // path (10, 5), one made under (10, 5) compares equal and stays, one under (10, 6) is dropped.
    if (depth >= path.count)
        return compareSequence(definedAt, path.values(), path.count) <= 0;
    return compareSequence(definedAt, path.values(), static_cast<std::uint32_t>(depth + 1)) < 0;
}

} // namespace

// IncludeContext

const char* IncludeContext::path() const {
    return marker_ && marker_->definitionText ? marker_->definitionText.get() : "";
}

// Life of a table

SYMBOL_TABLE::SYMBOL_TABLE(std::uint32_t options, std::uint32_t size)
    : size_(size), options_(options) {
    FileList::tableCreated();
}

SYMBOL_TABLE::~SYMBOL_TABLE() {
    if (buckets_) {
        for (std::uint32_t i = 0; i < size_; ++i)
            buckets_[i].~SymbolBucket();
        release(buckets_);
    }
    FileList::tableDestroyed();
}

bool SYMBOL_TABLE::makeBuckets() {
    void* place = allocate(std::size_t{size_} * sizeof(SymbolBucket));
    if (!place)
        return false;
    buckets_ = static_cast<SymbolBucket*>(place);
    for (std::uint32_t i = 0; i < size_; ++i)
        new (&buckets_[i]) SymbolBucket();
    return true;
}

bool SYMBOL_TABLE::indexEntry(SYMBOL* symbol) {
    try {
        names_.findOrAdd(symbol->name).definitions.push_back(symbol);
        return true;
    } catch (const std::bad_alloc&) {
        return false; // a record made for the name stays empty, which answers as none
    }
}

Owned<SYMBOL_TABLE> SYMBOL_TABLE::create(std::uint32_t options, std::uint32_t size) {
    if (size == 0)
        size = kDefaultSize;
    Owned<SYMBOL_TABLE> table = makeOwned<SYMBOL_TABLE>(options, std::clamp(size, kMinSize, kMaxSize));
    if (table && !table->makeBuckets())
        return nullptr;
    return table;
}

Owned<SYMBOL_TABLE> SYMBOL_TABLE::copyForIncludedFile(const IncludeContext& context) {
    if (!context)
        return nullptr;
    const SYMBOL_TABLE& source = *context.table();
    const POSITION& includePath = context.includePath();
    // The same size keeps every name in the same bucket number, so the loop below can copy bucket
    // to bucket without hashing.
    Owned<SYMBOL_TABLE> copy = create(source.options_, source.size_);
    if (!copy)
        return nullptr;
    ChainRef path = extendedChain(*includePath.lineChain, includePath.line);
    bool copied = static_cast<bool>(path);
    if (copied) {
        copy->context_ = path;
        copy->includeMarker_ = context.marker_;
    }
    SYMBOL_TABLE& target = *copy;
    bool indexed = true;
    auto keep = [&path, &target, &indexed](SYMBOL& symbol) {
        // False stands for both an unwanted definition and an index out of memory; the indexed
        // flag tells them apart, and the loop checks it after each bucket.
        if (!indexed || !madeBeforeOrInside(symbol.definedAt, *path))
            return false;
        indexed = target.indexEntry(&symbol);
        return indexed;
    };
    for (std::uint32_t b = 0; copied && b < source.size_; ++b)
        copied = copy->buckets_[b].appendFrom(source.buckets_[b], keep) && indexed;
    if (!copied)
        return nullptr;
    return copy;
}

// Recording

bool SYMBOL_TABLE::pushEnteredFileChains() {
    ChainRef lines = chainSnapshot(valuesOf(includeLines_), includeLines_.count());
    ChainRef files = lines ? chainSnapshot(valuesOf(fileStack_), fileStack_.count()) : nullptr;
    if (!files || !lineChains_.append(std::move(lines)))
        return false;
    // Both chain lists must stay equally long, since define reads the last of each and leaveFile
    // pops both.
    if (!fileChains_.append(std::move(files))) {
        removeLast(lineChains_);
        return false;
    }
    return true;
}

bool SYMBOL_TABLE::enterFile(const char* path) {
    std::uint32_t index = 0;
    if (!FileList::indexOf(path, &index) || !fileStack_.append(index))
        return false;
    const bool included = fileStack_.count() > 1;
    // The outermost file adds no include line, so this stack is one shorter than fileStack_.
    // currentLine_ still holds the line of the include at this point.
    if (included && !includeLines_.append(currentLine_)) {
        removeLast(fileStack_);
        return false;
    }
    // The snapshots are taken after both pushes so that they cover the new file; on failure the
    // pushes are undone.
    if (pushEnteredFileChains())
        return true;
    if (included)
        removeLast(includeLines_);
    removeLast(fileStack_);
    return false;
}

bool SYMBOL_TABLE::leaveFile(const char* path) {
    if (fileStack_.count() == 0)
        return true; // no file was entered: nothing to leave
    std::uint32_t includeLine = 0;
    if (includeLines_.count() > 0) {
        includeLine = last(includeLines_);
        removeLast(includeLines_);
    }
    removeLast(fileStack_);
    removeLast(lineChains_);
    removeLast(fileChains_);
    if (includeLine == 0)
        return true;
    // Recorded with the chains of the including file, at the `#include` line: its sequence is the
    // include path of the file just finished.
    const std::size_t pathLength = std::strlen(path);
    SymbolRef marker = SYMBOL::create(kIncludeMarkerName, sizeof kIncludeMarkerName - 1, pathLength);
    bool recorded = marker && marker->setDefinitionText(path, pathLength);
    if (recorded) {
        marker->setUnsignedConstant(includeLine);
        recorded = define(marker.get(), includeLine);
    }
    return recorded;
}

bool SYMBOL_TABLE::define(SYMBOL* symbol, std::uint32_t line) {
    if (symbol->definedAt.isSet() || !indexEntry(symbol))
        return false;
    if (!buckets_[bucketOf(symbol->name, size_)].append(symbol)) {
        // The entry just indexed is the last of its record, so popping it restores the list; find
        // cannot give null here.
        names_.find(symbol->name)->definitions.pop_back();
        return false;
    }
    if (line != 0 && lineChains_.count() > 0)
        symbol->definedAt.set(lineChains_.last(), line, fileChains_.last());
    else
        symbol->definedAt.set(emptyChain(), line, emptyChain());
    return true;
}

void SYMBOL_TABLE::undefine(std::uint32_t attributedLine, const char* name, std::uint32_t line) {
    DefinitionsOfName* found = names_.find(name);
    if (!found)
        return;
    DefinitionsOfName& record = *found;
    const std::uint32_t count = static_cast<std::uint32_t>(record.definitions.size());
    bool allEndedSoFar = true;
    for (std::uint32_t k = record.firstOpen; k < count; ++k) {
        SYMBOL& symbol = *record.definitions[k];
        if (!symbol.undefinedAt.isSet() && definedLine(symbol) <= attributedLine)
            symbol.undefinedAt.set(lineChains_.count() > 0 ? lineChains_.last() : emptyChain(), line, nullptr);
        // firstOpen moves only across an unbroken run of ended definitions; passing an open one
        // would hide it from later calls.
        if (allEndedSoFar && symbol.undefinedAt.isSet())
            record.firstOpen = k + 1;
        else
            allEndedSoFar = false;
    }
}

// Lookups

bool SYMBOL_TABLE::inForce(const SYMBOL& symbol, std::uint32_t line) const {
    return definedLine(symbol) <= line && (!symbol.undefinedAt.isSet() || line < undefinedLine(symbol));
}

SYMBOL* SYMBOL_TABLE::findInForce(const char* name, std::uint32_t line) const {
    const DefinitionsOfName* record = recordOf(name);
    if (!record)
        return nullptr;
    for (auto symbol = record->definitions.rbegin(); symbol != record->definitions.rend(); ++symbol)
        if (inForce(**symbol, line))
            return *symbol;
    return nullptr;
}

SYMBOL* SYMBOL_TABLE::nthDefinition(const char* name, std::uint32_t n) const {
    const DefinitionsOfName* record = recordOf(name);
    // With three definitions, n = 0 gives index 2 and n = 2 gives index 0; the bound check keeps
    // the subtraction from wrapping.
    return record && n < record->definitions.size() ? record->definitions[record->definitions.size() - 1 - n] : nullptr;
}

std::uint32_t SYMBOL_TABLE::count() const {
    std::uint32_t entries = 0;
    for (std::uint32_t i = 0; i < size_; ++i)
        entries += buckets_[i].count();
    return entries;
}

SYMBOL* SYMBOL_TABLE::next(Iterator& iterator) const {
    for (; iterator.bucket < size_; ++iterator.bucket, iterator.index = 0) {
        const SymbolBucket& bucket = buckets_[iterator.bucket];
        if (iterator.index < bucket.count())
            return bucket[iterator.index++];
    }
    return nullptr;
}

std::string SYMBOL_TABLE::browseText(const SYMBOL& symbol) const {
    const unsigned defined = definedLine(symbol);
    std::string text = symbol.undefinedAt.isSet()
                           ? format("[%u-%u]  %s", defined, unsigned{undefinedLine(symbol)}, symbol.name)
                           : format("[%u]  %s", defined, symbol.name);
    // An existing but empty parameter list still prints " ()", which sets such a macro apart from
    // one without a list.
    if (symbol.parameters) {
        text += " (";
        for (std::uint32_t i = 0; i < symbol.parameters->count(); ++i) {
            if (i > 0)
                text += ", ";
            text += (*symbol.parameters)[i]->name;
        }
        text += ")";
    }
    return text;
}

IncludeContext SYMBOL_TABLE::findIncludeAtLine(std::uint32_t line) const {
    SYMBOL* marker = findInForce(kIncludeMarkerName, line);
    // findInForce also returns a marker from an earlier line, hence the equality test. A nested
    // include counts as the same top-level line but was recorded before the outer one, so the
    // outer marker is found first.
    if (marker && definedLine(*marker) == line)
        return IncludeContext(this, marker);
    return IncludeContext();
}

IncludeContext SYMBOL_TABLE::includeContextOf(const POSITION& position, std::uint32_t depth) const {
    if (!position.isSet())
        return IncludeContext();
    const std::uint32_t pathLength = position.lineChain->count;
    if (depth == 0 || depth > pathLength)
        depth = pathLength;
    if (depth == 0)
        return IncludeContext(); // the top-level file was not included
    // The marker of the file at `depth` was recorded in the file at depth - 1, at the include line
    // that the position's include path holds at that depth.
    auto enteredThere = [&position, depth](const SYMBOL& marker) {
        return marker.definedAt.lineChain->count == depth - 1 &&
               compareSequence(marker.definedAt, position.lineChain->values(), depth) == 0;
    };
    if (const DefinitionsOfName* markers = recordOf(kIncludeMarkerName))
        for (auto marker = markers->definitions.rbegin(); marker != markers->definitions.rend(); ++marker)
            if (enteredThere(**marker))
                return IncludeContext(this, *marker);
    return IncludeContext();
}

void SYMBOL_TABLE::shrink() {
    for (std::uint32_t i = 0; i < size_; ++i)
        buckets_[i].shrink();
}

std::uint32_t SYMBOL_TABLE::bucketOf(const char* name, std::uint32_t size) {
    const std::size_t length = std::strlen(name);
    if (length == 0)
        return 0;
    auto signedAt = [name](std::size_t k) { return static_cast<int>(static_cast<signed char>(name[k])); };
    // For "A" all three picks are 65: 411 * 65 = 26715, which gives bucket 72 of 107. A negative
    // sum wraps to a large unsigned value, so the remainder is still a valid index.
    const auto hash = static_cast<std::uint32_t>(127 * signedAt(0) + 137 * signedAt(length / 2) + 147 * signedAt(length - 1));
    return static_cast<std::uint32_t>(hash % size);
}

} // namespace znl
