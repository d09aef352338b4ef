// Full-mode conditions of a run, evaluated over its symbol table.
#include "preprocess/full_mode.h"

#include "preprocess/symbol_table.h"

#include <algorithm>
#include <iterator>

namespace znl {

// Evaluates #if conditions and expands #include operands against the definitions in force at one
// line of a symbol table. The methods that expand text first aim the shared macros_ at a table and
// line with lookAt, so each call replaces the position left by the one before. Conditions and
// includes draw on one run budget; namesRead evaluates without charging it, and isDefined asks the
// table directly.
FullMode::FullMode(LexLanguage language, ConditionQuestions* questions, LanguageStandard standard)
    : standard_(standard), macros_(language) {
    options_.language = language;
    options_.questions = questions;
    // This points into the object itself, so a copied FullMode would still charge the budget of
    // the one it was copied from.
    options_.runBudget = &runBudget_;
}

FullConditionResult FullMode::evaluate(const char* text, const SYMBOL_TABLE& symbols, std::uint32_t line,
                                       std::uint32_t physicalLine) {
    macros_.lookAt(&symbols, line, physicalLine);
    return evaluateFullCondition(text, macros_, options_);
}

namespace {
/// A lookup that notes every name asked for.
class ReadingLookup : public MacroLookup {
public:
    explicit ReadingLookup(const MacroLookup& macros) : macros_(macros) {}
    const MacroDefinition* find(std::string_view name) const override {
        // The linear search keeps names in order of first use and drops repeats: A, B, A is kept
        // as A, B.
        if (std::find(read.begin(), read.end(), name) == read.end())
            read.emplace_back(name);
        return macros_.find(name);
    }
    mutable std::vector<EngineString> read;

private:
    const MacroLookup& macros_;
};

/// The words of a condition that are operators, not names of macros.
bool isOperatorWord(std::string_view name, bool cplusplus) {
    if (name == "defined" || name.starts_with("__has_"))
        return true;
    static constexpr std::string_view kCppWords[] = {"true",  "false",  "and",    "or",     "not",   "bitand", "bitor",
                                                     "xor",   "compl",  "not_eq", "and_eq", "or_eq", "xor_eq"};
    // In C these words are ordinary identifiers, so namesRead keeps them there.
    return cplusplus && std::find(std::begin(kCppWords), std::end(kCppWords), name) != std::end(kCppWords);
}
} // namespace

std::vector<EngineString> FullMode::namesRead(const char* text, const SYMBOL_TABLE& symbols, std::uint32_t line,
                                              std::uint32_t physicalLine) {
    macros_.lookAt(&symbols, line, physicalLine);
    ReadingLookup reading(macros_);
    // An explanation after the run is not charged to it.
    FullConditionOptions options = options_;
    options.runBudget = nullptr;
    // The result is dropped: the evaluation runs only for the lookups it makes.
    evaluateFullCondition(text, reading, options);
    std::erase_if(reading.read, [&](const EngineString& name) { return isOperatorWord(name, options_.language.cplusplus); });
    // A member of a local is not moved implicitly on return; without std::move the vector would be
    // copied.
    return std::move(reading.read);
}

bool FullMode::isDefined(const char* name, const SYMBOL_TABLE& symbols, std::uint32_t line) const {
    return symbols.isDefined(name, line) || isBuiltinMacro(name, options_.questions);
}

bool FullMode::includeName(const char* text, const SYMBOL_TABLE& symbols, std::uint32_t line,
                           std::uint32_t physicalLine, EngineString* name, bool* angled, std::string* problem) {
    macros_.lookAt(&symbols, line, physicalLine);
    MacroExpander expander(macros_, tokenizeLine(text, options_.language), options_.language, options_.tokenBudget,
                           &runBudget_);
    PpTokens tokens;
    if (!expander.expandAll(&tokens)) {
        *problem = expander.error();
        return false;
    }
    // Testing the first character turns down prefixed literals such as L"a.h". For "a.h", five
    // characters with its quotes, substr(1, 3) leaves a.h.
    if (tokens.size() == 1 && tokens[0].kind == PpTokenKind::StringLiteral && tokens[0].text.front() == '"') {
        *name = tokens[0].text.substr(1, tokens[0].text.size() - 2);
        *angled = false;
        return true;
    }
    // Three tokens is the least that leaves something between the brackets, so <> falls through to
    // the error.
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
