// gcc's assertions: `#assert machine(x86_64)`, `#unassert machine`, and `#if #machine(x86_64)`.
#pragma once

#include "platform/core/engine_containers.h"

#include <string_view>

namespace znl {

class SYMBOL_TABLE;

/// The predicates and their answers asserted in one run, a compiler's own first.
class Assertions {
public:
    /// gcc's own for the target its macros name: `system(linux)`, `system(unix)`,
    /// `system(posix)`, and `cpu` and `machine` of x86_64 or i386, read from the macros in force
    /// before the document (`__linux__`, `__x86_64__`, …); none when they are not defined (`-undef`).
    void predefine(const SYMBOL_TABLE& symbols);

    /// The text after `#assert` or `#unassert`: `predicate(answer)`, or for `#unassert` also a
    /// bare `predicate`, which drops all its answers. False when the text is no assertion.
    bool assertText(std::string_view text);
    bool unassertText(std::string_view text);

    /// `#predicate(answer)`; an empty `answer` asks whether the predicate has any answer.
    bool holds(std::string_view predicate, std::string_view answer) const;

    /// An answer as it is compared: its tokens one blank apart, as gcc compares them.
    static EngineString normalAnswer(std::string_view answer);

private:
    EngineMap<EngineString, EngineSet<EngineString>> answers_;
};

} // namespace znl
