// Lines of any bytes read as a source file's logical lines: `#define` and `#undef` fill a symbol
// table and every `#if` and `#elif` is parsed and evaluated (classic mode) with the macros in
// force at its line. An evaluation must end, and give the same answer when asked again.
#include "preprocess/directive.h"
#include "preprocess/expression_eval.h"
#include "preprocess/scanner.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"
#include "tests/fuzz/support/fuzz_input.h"

#include <cstdint>
#include <string>

using namespace znl;
using enum znl::DirectiveKind;
using znl::fuzz::require;

namespace {

/// Enough for any shape of table and expression; more only makes each input slower.
constexpr std::uint32_t kMaxLines = 4000;

void carryOut(SYMBOL_TABLE& table, const DIRECTIVE& directive) {
    switch (directive.kind) {
    case DIR_DEFINE:
        if (SYMBOL* macro = directive.macro()) {
            foldConstantBody(*macro);
            table.define(macro, directive.line);
        }
        break;
    case DIR_UNDEF:
        if (directive.name())
            table.undefine(directive.line, directive.name(), directive.line);
        break;
    case DIR_IF:
    case DIR_ELIF: {
        const EvaluationContext context{&table, directive.line};
        std::int32_t first = 0;
        std::int32_t second = 0;
        const bool evaluated = evaluate(context, directive.expression(), false, &first);
        require(evaluate(context, directive.expression(), false, &second) == evaluated &&
                    (!evaluated || first == second),
                "an evaluation gives the same answer twice");
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::string text(input.rest());
    Owned<SYMBOL_TABLE> table = SYMBOL_TABLE::create(0, 0);
    Owned<SOURCE_SCANNER> scanner = createScanner(false);
    if (!table || !scanner || !table->enterFile("fuzz.c"))
        return 0;
    std::size_t at = 0;
    for (std::uint32_t line = 1; line <= kMaxLines && at <= text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string physical = text.substr(at, end - at);
        at = end + 1;
        table->setCurrentLine(line);
        if (!addPhysicalLine(*scanner, physical.c_str(), line, line) && at <= text.size())
            continue;
        if (const Owned<DIRECTIVE> directive = parseLogicalLine(*scanner))
            carryOut(*table, *directive);
    }
    table->leaveFile("fuzz.c");
    return 0;
}
