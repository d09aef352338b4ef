// What an installed compiler answers to `__has_attribute`, `__has_builtin` and their kin.
#pragma once

#include "preprocess/full_condition.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace znl {

/// Asks the compiler once per name, the first time a condition asks, and keeps the answer with the
/// compiler's cached macros (document/compiler_cache.h): a header asks about a few dozen names, and
/// the next run has them without starting the compiler.
class CompilerAnswers final : public ConditionQuestions {
public:
    /// `words`: the compiler command as `--from-compiler` ran it (with `-x c++` for C++).
    explicit CompilerAnswers(std::vector<std::string> words);

    bool hasInclude(std::string_view, bool, bool) override { return false; }
    std::intmax_t has(HasQuestion question, std::string_view name) override;
    bool offers(HasQuestion question) const override;

private:
    /// The number the compiler makes of `text`: `value` spells the expression to print, or with
    /// `asCondition` the condition whose truth to print. 0 when it cannot be asked.
    std::intmax_t ask(const std::string& text, bool asCondition) const;

    std::vector<std::string> words_;
    std::optional<std::string> identity_;
    mutable std::map<std::string, std::intmax_t> known_;
};

} // namespace znl
