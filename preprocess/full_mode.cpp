// Full-mode conditions of a run, evaluated over its symbol table.
#include "preprocess/full_mode.h"

namespace znl {

FullMode::FullMode(LexLanguage language, ConditionQuestions* questions) : macros_(language) {
    options_.language = language;
    options_.questions = questions;
}

FullConditionResult FullMode::evaluate(const char* text, const SYMBOL_TABLE& symbols, std::uint16_t line,
                                       std::uint16_t physicalLine) {
    macros_.lookAt(&symbols, line, physicalLine);
    return evaluateFullCondition(text, macros_, options_);
}

} // namespace znl
