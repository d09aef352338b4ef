// Making, filling, sharing and destroying symbols.
#include "preprocess/symbol.h"

#include "platform/core/memory.h"
#include "preprocess/heap_text.h"

#include <cstring>
#include <new>
#include <utility>

namespace znl {

// Builds a symbol and its name in one block and hands it out holding one reference, which the
// returned `SymbolRef` takes over. Parameters are symbols made the same way and kept in the
// macro's own list. The release that brings the count to zero destroys the record.
SymbolRef SYMBOL::create(const char* text, std::size_t length) {
    // The name lives right after the record: a lookup that compares names then reads one block.
    void* place = allocate(sizeof(SYMBOL) + length + 1);
    if (!place)
        return nullptr;
    SYMBOL* symbol = new (place) SYMBOL();
    symbol->name = reinterpret_cast<char*>(symbol + 1);
    // `text` needs no terminator: exactly `length` bytes are copied and the zero is added here.
    std::memcpy(symbol->name, text, length);
    symbol->name[length] = '\0';
    return SymbolRef::adopt(symbol);
}

void retainReference(const SYMBOL* symbol) { ++symbol->references; }

void releaseReference(const SYMBOL* symbol) {
    if (--symbol->references == 0)
        ReleaseOwned()(symbol);
}

bool SYMBOL::makeFunctionLike() {
    if (!parameters)
        parameters = makeOwned<SymbolList>(4, 4);
    return parameters != nullptr;
}

bool SYMBOL::addParameter(const char* parameter, std::size_t length) {
    if (!makeFunctionLike())
        return false;
    SymbolRef symbol = create(parameter, length);
    return symbol && parameters->append(std::move(symbol));
}

bool SYMBOL::setDefinitionText(const char* text, std::size_t length) {
    // The old text is replaced even when the copy comes back null.
    definitionText = copyText(text, length);
    return definitionText != nullptr;
}

std::int32_t SYMBOL::constantValue() const {
    // Large unsigned constants turn negative: 4294967295 comes back as -1.
    if (const std::uint32_t* constant = std::get_if<std::uint32_t>(&value))
        return static_cast<std::int32_t>(*constant);
    return std::get<std::int32_t>(value);
}

} // namespace znl
