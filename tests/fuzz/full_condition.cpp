// Full-mode conditions of any bytes: the lines before the last are `#define`s, the last is the text
// after `#if`, in C or C++, with plain char signed or not. An evaluation ends within its token
// budget, gives a message when it has no value, and gives the same answer when asked again.
#include "preprocess/full_condition.h"
#include "tests/fuzz/support/fuzz_input.h"

#include <string>

using namespace znl;
using znl::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t flags = input.byte();
    const std::string_view text = input.rest();
    FullConditionOptions options;
    options.language.cplusplus = (flags & 1) != 0;
    options.charIsSigned = (flags & 2) == 0;
    // The run's budget of 2^20 tokens takes 0.4 s to use up (forty times that under the
    // sanitizers); a smaller one shows the same stop without measuring the machine.
    options.tokenBudget = std::size_t{1} << 14;

    MacroTable macros;
    const std::size_t lastLine = text.rfind('\n');
    std::string_view defines = lastLine == std::string_view::npos ? std::string_view{} : text.substr(0, lastLine);
    const std::string_view condition = lastLine == std::string_view::npos ? text : text.substr(lastLine + 1);
    while (!defines.empty()) {
        const std::size_t end = defines.find('\n');
        macros.define(defines.substr(0, end), nullptr, options.language);
        defines = end == std::string_view::npos ? std::string_view{} : defines.substr(end + 1);
    }
    const FullConditionResult first = evaluateFullCondition(condition, macros, options);
    require(first.evaluated || !first.error.empty(), "a condition without a value says why");
    const FullConditionResult second = evaluateFullCondition(condition, macros, options);
    require(first.evaluated == second.evaluated && first.bits == second.bits && first.isUnsigned == second.isUnsigned,
            "a condition gives the same answer twice");
    return 0;
}
