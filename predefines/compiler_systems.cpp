// The compiler-system table and its look-ups.
#include "predefines/compiler_systems.h"

#include <algorithm>

namespace znl::predefines {

namespace {
// Holds the known compiler systems and finds them by name or id through one shared search. The
// first entry doubles as the result of a failed search, so it must stay first. Look-ups return
// references into this static table, which callers may keep but cannot change.
constexpr CompilerSystem kSystems[] = {
    {SystemId::None, "<no compiler system>", DefineSource::None},
    {SystemId::UserDefined, "<user defined>", DefineSource::UserText},
    {SystemId::Borland30, "Borland C++ 3.0", DefineSource::BorlandConfiguration},
    {SystemId::Borland31, "Borland C++ 3.1", DefineSource::BorlandConfiguration},
    {SystemId::VisualCpp15, "MS Visual C++ 1.5", DefineSource::VisualCppMakeFile},
};

template <class Matches> const CompilerSystem& findOrNone(Matches matches) {
    const auto* found = std::find_if(std::begin(kSystems), std::end(kSystems), matches);
    return found != std::end(kSystems) ? *found : kSystems[0];
}
} // namespace

std::span<const CompilerSystem> compilerSystems() { return kSystems; }

const CompilerSystem& systemNamed(std::string_view name) {
    // The string_view operand makes this compare characters, not pointers, and case counts.
    return findOrNone([name](const CompilerSystem& system) { return name == system.name; });
}

const CompilerSystem& systemWithId(SystemId id) {
    return findOrNone([id](const CompilerSystem& system) { return system.id == id; });
}

} // namespace znl::predefines
