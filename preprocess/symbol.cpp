// Making, filling, sharing and destroying symbols.
#include "preprocess/symbol.h"

#include "platform/core/memory.h"
#include "preprocess/expression.h"
#include "preprocess/heap_text.h"

namespace znl {

void SymbolList::destroyItem(void* item) const { SYMBOL::release(*static_cast<SYMBOL**>(item)); }

SYMBOL* SYMBOL::create(const char* text, std::size_t length) {
    SYMBOL* symbol = createObject<SYMBOL>();
    if (!symbol)
        return nullptr;
    symbol->name = copyText(text, length);
    if (!symbol->name) {
        destroyObject(symbol);
        return nullptr;
    }
    return symbol;
}

SYMBOL::~SYMBOL() {
    dropValue();
    destroyObject(parameters);
    releaseText(name);
    releaseText(definitionText);
}

SYMBOL* SYMBOL::retain() {
    ++references;
    return this;
}

void SYMBOL::release(SYMBOL* symbol) {
    if (symbol && --symbol->references == 0)
        destroyObject(symbol);
}

bool SYMBOL::makeFunctionLike() {
    if (!parameters)
        parameters = createObject<SymbolList>(4, 4);
    return parameters != nullptr;
}

bool SYMBOL::addParameter(const char* parameter, std::size_t length) {
    if (!makeFunctionLike())
        return false;
    SYMBOL* symbol = create(parameter, length);
    if (symbol && parameters->append(symbol))
        return true;
    release(symbol);
    return false;
}

bool SYMBOL::setDefinitionText(const char* text, std::size_t length) {
    releaseText(definitionText);
    definitionText = copyText(text, length);
    return definitionText != nullptr;
}

void SYMBOL::dropValue() {
    if (kind() == kExpressionValue)
        destroyExpression(value.expression);
    valueKind = kNoValue;
    value.constant = 0;
}

void SYMBOL::setExpression(EXPRESSION* body) {
    dropValue();
    valueKind = kExpressionValue;
    value.expression = body;
}

void SYMBOL::setConstant(std::int32_t constant) {
    dropValue();
    valueKind = kSignedConstant;
    value.constant = constant;
}

void SYMBOL::setUnsignedConstant(std::uint32_t constant) {
    dropValue();
    valueKind = kUnsignedConstant;
    value.unsignedConstant = constant;
}

std::int32_t SYMBOL::constantValue() const {
    return kind() == kUnsignedConstant ? static_cast<std::int32_t>(value.unsignedConstant) : value.constant;
}

} // namespace znl
