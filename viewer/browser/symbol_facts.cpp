// The texts of a symbol record: browse text, body, value and include path.
#include "viewer/browser/symbol_facts.h"

#include "preprocess/expression_eval.h"
#include "preprocess/file_list.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"
#include "viewer/browser/symbol_places.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>

namespace znl {

// The result is built from copies of the texts and numbers; `line` matters only when the body has
// to be evaluated as an expression.
SymbolFacts symbolFacts(const SYMBOL_TABLE& table, const SYMBOL& symbol, std::uint32_t line) {
    SymbolFacts facts;
    facts.displayText = table.browseText(symbol);
    // An include marker is told as the #include it records, not by its reserved name.
    if (const std::size_t at = facts.displayText.find(kIncludeMarkerName);
        at != std::string::npos && symbol.name && std::string_view(symbol.name) == kIncludeMarkerName)
        facts.displayText.replace(at, sizeof kIncludeMarkerName - 1,
                                  "#include \"" + std::string(symbol.definitionText ? symbol.definitionText.get() : "") + "\"");
    if (symbol.definitionText)
        facts.body = symbol.definitionText.get();
    // A stored constant is taken at any line, while an expression body needs a nonzero line. A
    // failed evaluation leaves `value` empty, which is different from a value of 0.
    if (symbol.hasConstant()) {
        facts.value = symbol.constantValue();
        facts.valueUnsigned = symbol.kind() == kUnsignedConstant;
    } else if (line != 0 && symbol.kind() == kExpressionValue) {
        std::int32_t value = 0;
        if (evaluate(EvaluationContext{&table, line}, symbol.expression(), false, &value))
            facts.value = value;
    }
    const POSITION& place = symbol.definedAt;
    if (place.isSet() && place.fileChain) {
        const CHAIN& files = *place.fileChain;
        // Walks from the innermost file outwards: a sequence of length 3 gives depths 2, 1, 0. The
        // test comes before the decrement, so the unsigned counter stops cleanly at 0. Depths
        // without an entry in the file chain are skipped, since `files[k]` would be out of range.
        for (std::uint32_t k = place.sequenceLength(); k-- > 0;) {
            if (k >= files.count)
                continue;
            const char* path = FileList::path(files[k]);
            facts.chain.push_back({place.sequenceAt(k), path ? path : "", k});
        }
    }
    facts.hasDefinition = hasPlace(symbol.definedAt);
    facts.hasUndefinition = hasPlace(symbol.undefinedAt);
    return facts;
}

// `hex` wins over `isUnsigned`. The value -1 gives "0xffffffff" in hexadecimal, "4294967295"
// unsigned and "-1" signed.
std::string valueText(std::int32_t value, bool isUnsigned, bool hex) {
    char text[24];
    if (hex)
        std::snprintf(text, sizeof text, "0x%" PRIx32, static_cast<std::uint32_t>(value));
    else if (isUnsigned)
        std::snprintf(text, sizeof text, "%" PRIu32, static_cast<std::uint32_t>(value));
    else
        std::snprintf(text, sizeof text, "%" PRId32, value);
    return text;
}

std::string chainItemText(const ChainItem& item) { return "<" + std::to_string(item.line) + "> " + item.path; }

} // namespace znl
