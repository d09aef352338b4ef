// Appending to a bucket and comparing names in it.
#include "preprocess/symbol_bucket.h"

#include <cstring>

namespace znl {

std::uint32_t SymbolBucket::nameHash(const char* name) {
    std::uint32_t hash = 2166136261u;
    for (; *name; ++name)
        hash = (hash ^ static_cast<unsigned char>(*name)) * 16777619u;
    return hash;
}

bool SymbolBucket::append(SYMBOL* symbol, std::uint32_t hash) {
    if (!hashes_.append(hash))
        return false;
    if (!entries_.append(symbol)) {
        hashes_.removeAt(static_cast<std::uint16_t>(hashes_.count() - 1));
        return false;
    }
    symbol->retain();
    return true;
}

bool SymbolBucket::isNamed(const SYMBOL& symbol, const char* name) { return std::strcmp(symbol.name, name) == 0; }

void SymbolBucket::shrink() {
    entries_.shrinkToFit();
    hashes_.shrinkToFit();
}

} // namespace znl
