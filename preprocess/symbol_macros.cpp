// Macro definitions read from the symbols of a run's table.
#include "preprocess/symbol_macros.h"

#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"

#include <string>

namespace znl {

void SymbolMacros::lookAt(const SYMBOL_TABLE* symbols, std::uint32_t line, std::uint32_t physicalLine) {
    symbols_ = symbols;
    line_ = line;
    physicalLine_ = physicalLine;
}

const MacroDefinition* SymbolMacros::find(std::string_view name) const {
    const EngineString key(name);
    const SYMBOL* symbol = symbols_ ? symbols_->findInForce(key.c_str(), line_) : nullptr;
    if (symbol)
        return definitionOf(*symbol);
    if (name == "__COUNTER__") {
        // Each use gives the next number; the expander copies the body before it asks again.
        counterMacro_.body = tokenizeLine(std::to_string(counter_++));
        return &counterMacro_;
    }
    if (name != "__LINE__")
        return nullptr;
    // Spelled only when asked, since few conditions name it; never while a line's expansion reads it.
    if (lineMacro_.body.empty() || spelledLine_ != physicalLine_) {
        lineMacro_.body = tokenizeLine(std::to_string(physicalLine_));
        spelledLine_ = physicalLine_;
    }
    return &lineMacro_;
}

const MacroDefinition* SymbolMacros::definitionOf(const SYMBOL& symbol) const {
    auto [entry, fresh] = definitions_.try_emplace(&symbol);
    if (fresh) {
        // The definition as the `#define` wrote it: the scanner keeps the name, the parameters and
        // the text after them.
        EngineString text = symbol.name;
        if (symbol.parameters) {
            text += '(';
            for (std::uint32_t i = 0; i < symbol.parameters->count(); ++i) {
                if (i > 0)
                    text += ',';
                text += (*symbol.parameters)[i]->name;
            }
            text += ')';
        }
        text += ' ';
        if (symbol.definitionText)
            text += symbol.definitionText.get();
        DefineReading reading = readDefine(text, language_);
        entry->second = std::move(reading.definition);
    }
    return entry->second ? &*entry->second : nullptr;
}

} // namespace znl
