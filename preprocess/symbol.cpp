// Making, filling, sharing and destroying symbols.
#include "preprocess/symbol.h"

#include "platform/core/memory.h"
#include "preprocess/expression_eval.h"
#include "preprocess/expression_parser.h"
#include "preprocess/heap_text.h"

#include <cstring>
#include <new>
#include <utility>

namespace znl {

SymbolRef SYMBOL::create(const char* text, std::size_t length, std::size_t textRoom) {
    // The name lives right after the record, a lookup that compares names then reads one block;
    // the definition text after the name, so that a macro is one allocation to make and to free.
    const std::size_t room = textRoom ? textRoom + 1 : 0;
    void* place = allocate(sizeof(SYMBOL) + length + 1 + room);
    if (!place)
        return nullptr;
    SYMBOL* symbol = new (place) SYMBOL();
    symbol->name = reinterpret_cast<char*>(symbol + 1);
    std::memcpy(symbol->name, text, length);
    symbol->name[length] = '\0';
    symbol->textRoom_ = room;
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
    definitionText.clear();
    if (length < textRoom_) {
        char* room = name + std::strlen(name) + 1;
        std::memcpy(room, text, length);
        room[length] = '\0';
        definitionText.text_ = room;
        return true;
    }
    definitionText.text_ = copyText(text, length).release();
    definitionText.ownBlock_ = definitionText.text_ != nullptr;
    return definitionText.text_ != nullptr;
}

void SYMBOL::readBody() const {
    bodyUnread = false;
    const char* cursor = definitionText.get();
    ParseError error;
    ExpressionTree tree = parseExpression(&cursor, error);
    if (!tree) {
        if (error.code == PreprocessError::OutOfMemory) {
            bodyUnread = true; // asked again once there is memory
            throw std::bad_alloc();
        }
        return; // a body that is no expression is an ordinary macro
    }
    std::int32_t constant = 0;
    if (evaluate(EvaluationContext{}, tree.get(), true, &constant))
        value = constant;
    else
        value = std::move(tree);
}

std::int32_t SYMBOL::constantValue() const {
    if (bodyUnread)
        readBody();
    if (const std::uint32_t* constant = std::get_if<std::uint32_t>(&value))
        return static_cast<std::int32_t>(*constant);
    return std::get<std::int32_t>(value);
}

} // namespace znl
