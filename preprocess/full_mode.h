// What the full-mode conditions of one run share: the language, the macros' tokens and the
// compiler's answers.
#pragma once

#include "preprocess/full_condition.h"
#include "preprocess/language_standard.h"
#include "preprocess/symbol_macros.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace znl {

class SYMBOL_TABLE;

class FullMode {
public:
    /// `questions` (null: every `__has_…` is 0) must outlive the object.
    FullMode(LexLanguage language, ConditionQuestions* questions, LanguageStandard standard = {});

    LexLanguage language() const { return options_.language; }
    /// How the lines and directives of the run's files are read.
    const LanguageStandard& standard() const { return standard_; }

    /// The condition `text` (after `#if` or `#elif`) with the definitions of `symbols` in force at
    /// top-level line `line`; `physicalLine` is the directive's own line, for `__LINE__`.
    FullConditionResult evaluate(const char* text, const SYMBOL_TABLE& symbols, std::uint32_t line,
                                 std::uint32_t physicalLine);

    /// The names the expansion of the condition `text` looked up, in the order read, each once:
    /// the macros it expanded, the names it found no macro for, the operands of `defined`, and
    /// names that `##` made (`__GLIBC_USE (X)` reads `__GLIBC_USE_X`, not `X`). Not the operators
    /// (`defined`, `__has_include`, C++'s `and`, `true`).
    std::vector<EngineString> namesRead(const char* text, const SYMBOL_TABLE& symbols, std::uint32_t line,
                                        std::uint32_t physicalLine);

    /// `__COUNTER__` stood `uses` times in text lines, which the run does not expand.
    void advanceCounter(std::uint32_t uses) { macros_.advanceCounter(uses); }

    /// `#ifdef name`: defined in `symbols` at `line`, or one of the compiler's own macros.
    bool isDefined(const char* name, const SYMBOL_TABLE& symbols, std::uint32_t line) const;

    /// `#include MACRO`: the expansion of `text` as a `"name"` or `<name>`; false with `*problem`.
    bool includeName(const char* text, const SYMBOL_TABLE& symbols, std::uint32_t line, std::uint32_t physicalLine,
                     EngineString* name, bool* angled, std::string* problem);

    /// Whether the expansions of this run have spent its budget (`kRunExpansionTokenBudget`).
    bool runBudgetSpent() const { return runBudget_.exhausted(); }
    /// True for the first caller only, who tells the user that the budget is spent.
    bool firstToHearBudgetSpent() { return !std::exchange(budgetTold_, true); }

private:
    ExpansionBudget runBudget_;
    bool budgetTold_ = false;
    FullConditionOptions options_;
    LanguageStandard standard_;
    SymbolMacros macros_;
};

} // namespace znl
