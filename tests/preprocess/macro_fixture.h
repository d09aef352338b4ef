// Helpers that record macros into a symbol table the way the scanner and the run do.
#pragma once

#include "preprocess/expression_parser.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdint>
#include <initializer_list>

namespace znl::testing {

/// Gives `symbol` the body of `#define name body`: the definition text and, when it parses as an
/// expression, the value (a body that does not parse leaves no value and no message).
inline SYMBOL* withBody(SYMBOL* symbol, const char* body) {
    if (symbol && body && *body) {
        symbol->setDefinitionText(body, std::strlen(body));
        const char* cursor = symbol->definitionText;
        ParseError error;
        if (ExpressionTree tree = parseExpression(&cursor, error))
            symbol->setExpression(std::move(tree));
    }
    return symbol;
}

/// The symbol of `#define name body` (no body: `#define name`).
inline SYMBOL* makeMacro(const char* name, const char* body = nullptr) {
    return withBody(SYMBOL::create(name, std::strlen(name)), body);
}

/// The symbol of `#define name(parameters) body`.
inline SYMBOL* makeFunctionMacro(const char* name, std::initializer_list<const char*> parameters,
                                 const char* body = nullptr) {
    SYMBOL* symbol = SYMBOL::create(name, std::strlen(name));
    if (symbol) {
        symbol->makeFunctionLike();
        for (const char* parameter : parameters)
            symbol->addParameter(parameter, std::strlen(parameter));
    }
    return withBody(symbol, body);
}

/// Defines `symbol` at `line` of the innermost file and gives back the caller's reference.
inline SYMBOL* define(SYMBOL_TABLE& table, std::uint16_t line, SYMBOL* symbol) {
    EXPECT_TRUE(symbol && table.define(symbol, line));
    SYMBOL::release(symbol);
    return symbol;
}

/// Defines `#define name body` at `line` of the innermost file.
inline SYMBOL* define(SYMBOL_TABLE& table, std::uint16_t line, const char* name, const char* body = nullptr) {
    return define(table, line, makeMacro(name, body));
}

} // namespace znl::testing
