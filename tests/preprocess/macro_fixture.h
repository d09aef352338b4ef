// Helpers that record macros into a symbol table the way the scanner and the run do.
#pragma once

#include "preprocess/expression_parser.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace znl::testing {

/// Gives `symbol` the body of `#define name body`: the definition text and, when it parses as an
/// expression, the value (a body that does not parse leaves no value and no message).
inline SymbolRef withBody(SymbolRef symbol, const char* body) {
    if (symbol && body && *body) {
        symbol->setDefinitionText(body, std::strlen(body));
        const char* cursor = symbol->definitionText.get();
        ParseError error;
        if (ExpressionTree tree = parseExpression(&cursor, error))
            symbol->setExpression(std::move(tree));
    }
    return symbol;
}

/// The symbol of `#define name body` (no body: `#define name`).
inline SymbolRef makeMacro(const char* name, const char* body = nullptr) {
    return withBody(SYMBOL::create(name, std::strlen(name)), body);
}

/// The symbol of `#define name(parameters) body`.
inline SymbolRef makeFunctionMacro(const char* name, std::initializer_list<const char*> parameters,
                                   const char* body = nullptr) {
    SymbolRef symbol = SYMBOL::create(name, std::strlen(name));
    if (symbol) {
        symbol->makeFunctionLike();
        for (const char* parameter : parameters)
            symbol->addParameter(parameter, std::strlen(parameter));
    }
    return withBody(std::move(symbol), body);
}

/// Defines `symbol` at `line` of the innermost file; the table holds it.
inline SYMBOL* define(SYMBOL_TABLE& table, std::uint32_t line, const SymbolRef& symbol) {
    EXPECT_TRUE(symbol && table.define(symbol.get(), line));
    return symbol.get();
}

/// Defines `#define name body` at `line` of the innermost file.
inline SYMBOL* define(SYMBOL_TABLE& table, std::uint32_t line, const char* name, const char* body = nullptr) {
    return define(table, line, makeMacro(name, body));
}

} // namespace znl::testing
