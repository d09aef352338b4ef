// The define-string parser: entries, names, values and their constants.
#include "preprocess/define_string_symbols.h"

#include "preprocess/literals.h"
#include "preprocess/macro_option.h"
#include "preprocess/name_scan.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"
#include "text/comments_and_literals.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace znl {

namespace {
/// One entry of a define string; `value` … `valueEnd` is empty when it has none.
struct Entry {
    const char* name;
    const char* nameEnd;
    const char* value;
    const char* valueEnd;
};

/// Reads the entry at `cursor` (not a blank or `;`) and leaves `cursor` at the `;` or the end
/// after it; false when it is malformed.
bool readEntry(const char*& cursor, Entry& entry) {
    entry.name = cursor;
    entry.nameEnd = identifierEnd(cursor);
    if (!entry.nameEnd)
        return false;
    cursor = skipBlanks(entry.nameEnd);
    entry.value = entry.valueEnd = cursor;
    if (!*cursor || *cursor == ';')
        return true;
    if (*cursor != '=')
        return false;
    entry.value = skipBlanks(cursor + 1);
    const char* separator = findOutsideLiterals(entry.value, kDefineStringSeparator);
    cursor = separator ? separator : entry.value + std::strlen(entry.value);
    entry.valueEnd = cursor;
    while (entry.valueEnd > entry.value && isBlank(entry.valueEnd[-1]))
        --entry.valueEnd;
    return true;
}

/// The macro `name` with the definition text `value` (none when empty), or null when memory is
/// exhausted.
SymbolRef macroOf(std::string_view name, std::string_view value) {
    SymbolRef macro = SYMBOL::create(name.data(), name.size(), value.size());
    if (!macro || value.empty())
        return macro;
    if (!macro->setDefinitionText(value.data(), value.size()))
        return nullptr;
    // Only a lone literal gets a value: a value like `FAR` or `(1+2)` stays text, which an `#if`
    // cannot evaluate.
    std::int32_t constant = 0;
    const char* after = readLiteral(macro->definitionText.get(), &constant);
    if (after && !*skipBlanks(after))
        macro->setConstant(constant);
    return macro;
}

bool enterEntry(SYMBOL_TABLE& symbols, const Entry& entry, bool define) {
    if (!define) {
        symbols.undefine(0, std::string(entry.name, entry.nameEnd).c_str(), 0);
        return true;
    }
    const SymbolRef macro = macroOf(std::string_view(entry.name, static_cast<std::size_t>(entry.nameEnd - entry.name)),
                                    std::string_view(entry.value, static_cast<std::size_t>(entry.valueEnd - entry.value)));
    return macro && symbols.define(macro.get(), 0);
}

/// The macro of a `-D`, or null when memory is exhausted.
SymbolRef macroOf(const DefineOption& option) {
    SymbolRef macro = macroOf(option.name, option.body);
    if (!macro || !option.parameters)
        return macro;
    bool made = macro->makeFunctionLike();
    for (const std::string_view parameter : *option.parameters)
        made = made && macro->addParameter(parameter.data(), parameter.size());
    if (!made)
        return nullptr;
    return macro;
}
} // namespace

DefineStringResult enterDefineString(SYMBOL_TABLE& symbols, const char* text, bool define) {
    const char* cursor = text ? text : "";
    for (;;) {
        cursor = skipBlanks(cursor);
        if (!*cursor)
            return DefineStringResult::Entered;
        if (*cursor == ';') {
            ++cursor;
            continue;
        }
        Entry entry{};
        if (!readEntry(cursor, entry))
            return DefineStringResult::Malformed;
        if (!enterEntry(symbols, entry, define))
            return DefineStringResult::OutOfMemory;
    }
}

DefineStringResult enterMacroOptions(SYMBOL_TABLE& symbols, const std::vector<MacroOption>& options) {
    for (const MacroOption& option : options) {
        if (!option.define) {
            symbols.undefine(0, option.text.c_str(), 0);
            continue;
        }
        const std::optional<DefineOption> parts = readDefineOption(option.text);
        if (!parts)
            return DefineStringResult::Malformed;
        const SymbolRef macro = macroOf(*parts);
        const bool defined = macro && symbols.define(macro.get(), 0);
        if (!defined)
            return DefineStringResult::OutOfMemory;
    }
    return DefineStringResult::Entered;
}

} // namespace znl
