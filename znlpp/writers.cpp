// Building the text of each output form: line states, included text, symbols, blocks and JSON.
#include "znlpp/writers.h"

#include "preprocess/processed_document.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol_table.h"
#include "preprocess/visible_map.h"
#include "znlpp/json_text.h"

#include <cstring>
#include <functional>
#include <optional>

namespace znl::pp {

namespace {

/// Calls `each(line, included, text)` for every real line in order (with `includedOnly`, for the
/// included lines only, whose texts alone are then fetched), walking the visible runs once. False
/// when a line's text cannot be fetched (memory is exhausted).
bool forEachLine(SOURCE_FILE& file, const std::function<void(std::uint32_t, bool, std::string_view)>& each,
                 bool includedOnly = false) {
    const VISIBLE_MAP* map = file.visibleMap();
    const std::uint32_t count = file.storedLineCount();
    std::uint32_t run = 0;
    for (std::uint32_t line = 1; line <= count; ++line) {
        bool included = true;
        if (map) {
            while (run < map->runCount() && map->run(run).realFirst + std::uint32_t{map->run(run).count} <= line)
                ++run;
            // The current run ends at or after `line` but may start later, in which case the line
            // lies in a gap and is not included. Past the last run, no line is included.
            included = run < map->runCount() && map->run(run).realFirst <= line;
        }
        // This test stands before the fetch, so an excluded line whose text cannot be had does not
        // make the visible output fail.
        if (includedOnly && !included)
            continue;
        const char* text = file.realLineText(static_cast<std::uint32_t>(line));
        if (!text)
            return false;
        each(static_cast<std::uint32_t>(line), included, text);
    }
    return true;
}

/// Calls `each` with every definition of the table in iteration order; the include markers are
/// records of `#include` lines, not definitions, and are left out.
void forEachDefinition(const SYMBOL_TABLE* table, const std::function<void(const SYMBOL&)>& each) {
    if (!table)
        return;
    SYMBOL_TABLE::Iterator iterator{};
    while (const SYMBOL* symbol = table->next(iterator))
        if (std::strcmp(symbol->name, kIncludeMarkerName) != 0)
            each(*symbol);
}

// One line each of number, state and text, separated by tabs, such as "12", "+", "int a;". A
// failed fetch discards what was built so far, so a caller never gets a shortened listing.
std::optional<std::string> statesText(SOURCE_FILE& file) {
    std::string out;
    // The 8 extra bytes a line are room for the number, the mark, two tabs and the line end; a
    // longer number merely makes the string grow.
    out.reserve(file.sizeHint() + 8u * file.storedLineCount());
    const bool read = forEachLine(file, [&](std::uint32_t line, bool included, std::string_view text) {
        out += std::to_string(line);
        out += included ? "\t+\t" : "\t-\t";
        out += text;
        out += '\n';
    });
    return read ? std::optional(std::move(out)) : std::nullopt;
}

std::optional<std::string> visibleText(SOURCE_FILE& file) {
    std::string out;
    out.reserve(file.sizeHint());
    const bool read = forEachLine(
        file,
        [&](std::uint32_t, bool, std::string_view text) {
            out += text;
            out += '\n';
        },
        true);
    return read ? std::optional(std::move(out)) : std::nullopt;
}

// A null table gives an empty text: `forEachDefinition` returns before the lambda can use `table`.
std::string symbolsText(const SYMBOL_TABLE* table) {
    std::string out;
    forEachDefinition(table, [&](const SYMBOL& symbol) {
        out += table->browseText(symbol);
        out += '\n';
    });
    return out;
}

std::string blocksText(const BLOCK_LIST* blocks) {
    std::string out;
    for (std::uint32_t i = 0; blocks && i < blocks->blockCount(); ++i) {
        const Block& block = blocks->block(i);
        out += std::to_string(block.depth) + ' ' + std::to_string(block.firstLine) + ' ' +
               std::to_string(block.lineCount) + '\n';
    }
    return out;
}

// ---- JSON ----

void appendSymbol(std::string& out, const SYMBOL_TABLE& table, const SYMBOL& symbol) {
    // Every key is written for every symbol, with `null` where there is no value, so readers can
    // count on the same set of keys.
    out += "{\"name\": ";
    appendJsonString(out, symbol.name);
    out += ", \"browse\": ";
    appendJsonString(out, table.browseText(symbol));
    out += ", \"definedLine\": " + std::to_string(table.topLevelLine(symbol.definedAt, PositionKind::Definition));
    out += ", \"undefinedLine\": ";
    out += symbol.undefinedAt.isSet()
               ? std::to_string(table.topLevelLine(symbol.undefinedAt, PositionKind::Undefinition))
               : "null";
    out += ", \"parameters\": ";
    // A parameter list with no entries is written as `[]`, while a symbol without a list gets
    // `null`; merging the two would lose that difference.
    if (symbol.parameters) {
        out += '[';
        for (std::uint32_t i = 0; i < symbol.parameters->count(); ++i) {
            if (i)
                out += ", ";
            appendJsonString(out, (*symbol.parameters)[i]->name);
        }
        out += ']';
    } else {
        out += "null";
    }
    out += ", \"definition\": ";
    if (symbol.definitionText)
        appendJsonString(out, symbol.definitionText.get());
    else
        out += "null";
    out += ", \"value\": ";
    // The kind decides how the same stored bits are read: a value of -1 prints as 4294967295 for
    // an unsigned constant and as -1 for a signed one.
    if (symbol.kind() == kUnsignedConstant)
        out += std::to_string(static_cast<std::uint32_t>(symbol.constantValue()));
    else if (symbol.kind() == kSignedConstant)
        out += std::to_string(symbol.constantValue());
    else
        out += "null";
    out += '}';
}

/// Opens a member array; `each` appends its elements, one per line.
class JsonArray {
public:
    // The constructor already writes the key and the bracket, so an array must be created exactly
    // where it belongs in the output, and closed before the next one is created.
    JsonArray(std::string& out, const char* name) : out_(out) { out_ += std::string("  \"") + name + "\": ["; }
    void element() {
        // The comma goes before an element rather than after it, so no trailing comma is left,
        // whichever element turns out to be the last.
        out_ += first_ ? "\n    " : ",\n    ";
        first_ = false;
    }
    // An array without elements closes on the same line as `[]`. `last` leaves out the comma after
    // the array, which JSON does not allow before the closing brace.
    void close(bool last) { out_ += std::string(first_ ? "]" : "\n  ]") + (last ? "\n" : ",\n"); }

private:
    // This is the caller's string, not a copy: `element()` writes the separator and the caller
    // then appends the element itself to the same text.
    std::string& out_;
    bool first_ = true;
};

// The object is built front to back in one string: file facts, lines, symbols, blocks. `document`
// must have a source file, since the pointer is dereferenced unchecked.
std::optional<std::string> jsonText(PROCESSED_DOCUMENT& document) {
    SOURCE_FILE& file = *document.sourceFile();
    std::string out = "{\n  \"file\": ";
    appendJsonString(out, file.path());
    out += ",\n  \"lineCount\": " + std::to_string(file.storedLineCount());
    out += ",\n  \"includedCount\": " + std::to_string(file.visibleCount()) + ",\n";

    JsonArray lines(out, "lines");
    const bool read = forEachLine(file, [&](std::uint32_t line, bool included, std::string_view text) {
        lines.element();
        out += "{\"line\": " + std::to_string(line) + ", \"included\": " + (included ? "true" : "false") +
               ", \"text\": ";
        appendJsonString(out, text);
        out += '}';
    });
    // At this point `out` holds an unclosed array, so it is dropped instead of being returned as
    // broken JSON.
    if (!read)
        return std::nullopt;
    lines.close(false);

    JsonArray symbols(out, "symbols");
    const SYMBOL_TABLE* table = document.symbols();
    // With a null table nothing is called and the array closes empty, so the key is still present.
    forEachDefinition(table, [&](const SYMBOL& symbol) {
        symbols.element();
        appendSymbol(out, *table, symbol);
    });
    symbols.close(false);

    JsonArray blocks(out, "blocks");
    const BLOCK_LIST* list = document.blocks();
    for (std::uint32_t i = 0; list && i < list->blockCount(); ++i) {
        const Block& block = list->block(i);
        blocks.element();
        out += "{\"depth\": " + std::to_string(block.depth) + ", \"firstLine\": " + std::to_string(block.firstLine) +
               ", \"lineCount\": " + std::to_string(block.lineCount) + "}";
    }
    blocks.close(true);
    out += "}\n";
    return out;
}

} // namespace

// Only the forms that fetch line texts can come back empty-handed; symbols and blocks always yield
// a string, if perhaps an empty one.
std::optional<std::string> renderOutput(OutputForm form, PROCESSED_DOCUMENT& document) {
    SOURCE_FILE& file = *document.sourceFile();
    switch (form) {
    case OutputForm::States: return statesText(file);
    case OutputForm::Visible: return visibleText(file);
    case OutputForm::Symbols: return symbolsText(document.symbols());
    case OutputForm::Blocks: return blocksText(document.blocks());
    case OutputForm::Json: return jsonText(document);
    }
    // Reached only by a `form` value that matches none of the cases.
    return std::nullopt;
}

} // namespace znl::pp
