// Full-mode conditions of a run, evaluated over its symbol table.
#include "preprocess/full_mode.h"

#include "preprocess/symbol_table.h"

namespace znl {

FullMode::FullMode(LexLanguage language, ConditionQuestions* questions, LanguageStandard standard)
    : standard_(standard), macros_(language) {
    options_.language = language;
    options_.questions = questions;
}

FullConditionResult FullMode::evaluate(const char* text, const SYMBOL_TABLE& symbols, std::uint32_t line,
                                       std::uint32_t physicalLine) {
    macros_.lookAt(&symbols, line, physicalLine);
    return evaluateFullCondition(text, macros_, options_);
}

bool FullMode::isDefined(const char* name, const SYMBOL_TABLE& symbols, std::uint32_t line) const {
    return symbols.isDefined(name, line) || isBuiltinMacro(name, options_.questions);
}

bool FullMode::includeName(const char* text, const SYMBOL_TABLE& symbols, std::uint32_t line,
                           std::uint32_t physicalLine, EngineString* name, bool* angled, std::string* problem) {
    macros_.lookAt(&symbols, line, physicalLine);
    MacroExpander expander(macros_, tokenizeLine(text, options_.language), options_.language, options_.tokenBudget);
    PpTokens tokens;
    if (!expander.expandAll(&tokens)) {
        *problem = expander.error();
        return false;
    }
    if (tokens.size() == 1 && tokens[0].kind == PpTokenKind::StringLiteral && tokens[0].text.front() == '"') {
        *name = tokens[0].text.substr(1, tokens[0].text.size() - 2);
        *angled = false;
        return true;
    }
    if (tokens.size() >= 3 && tokens.front().is("<") && tokens.back().is(">")) {
        // The name is spelled from the tokens between the brackets, as gcc spells it.
        *name = spellTokens(tokens, 1, tokens.size() - 1);
        *angled = true;
        return true;
    }
    *problem = "#include expects \"FILENAME\" or <FILENAME>";
    return false;
}

} // namespace znl
