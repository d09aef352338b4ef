// Saving a macro's definition and defining a copy of it again.
#include "preprocess/pushed_macros.h"

#include "preprocess/expression_eval.h"
#include "preprocess/symbol_table.h"

#include <cstring>

namespace znl {

void PushedMacros::push(const SYMBOL_TABLE& table, const char* name, std::uint32_t line) {
    saved_[EngineString(name)].push_back(SymbolRef::share(table.findInForce(name, line)));
}

bool PushedMacros::pop(SYMBOL_TABLE& table, const char* name, std::uint32_t attributedLine, std::uint32_t recordedLine) {
    const auto found = saved_.find(EngineString(name));
    if (found == saved_.end() || found->second.empty())
        return true;
    const SymbolRef saved = std::move(found->second.back());
    found->second.pop_back();
    table.undefine(attributedLine, name, recordedLine);
    if (!saved)
        return true;
    // A definition is recorded at one place: the one put back is a copy, defined here.
    SymbolRef copy = SYMBOL::create(name, std::strlen(name));
    if (!copy)
        return false;
    if (saved->parameters) {
        if (!copy->makeFunctionLike())
            return false;
        for (std::uint32_t i = 0; i < saved->parameters->count(); ++i) {
            const char* parameter = (*saved->parameters)[i]->name;
            if (!copy->addParameter(parameter, std::strlen(parameter)))
                return false;
        }
    }
    if (saved->definitionText && !copy->setDefinitionText(saved->definitionText.get(), std::strlen(saved->definitionText.get())))
        return false;
    foldConstantBody(*copy);
    return table.define(copy.get(), recordedLine);
}

} // namespace znl
