// The fixed table of compiler systems the library knows, and which of them a profile has chosen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace znl::predefines {

enum class SystemId : std::uint16_t {
    None = 0,
    UserDefined = 10,
    Borland30 = 100,
    Borland31 = 101,
    VisualCpp15 = 200,
};

/// Where a system's define string comes from; the same kind names its settings dialog.
enum class DefineSource { None, UserText, BorlandConfiguration, VisualCppMakeFile };

struct CompilerSystem {
    SystemId id;
    const char* name; ///< stored as "SystemKind" and shown in the Compiler System dialog
    DefineSource source;
};

/// Every system in table order; the first is the one meant when none is chosen.
std::span<const CompilerSystem> compilerSystems();

/// The system whose name is exactly `name`; the "<no compiler system>" entry for any other text.
const CompilerSystem& systemNamed(std::string_view name);
/// The system with `id`; the "<no compiler system>" entry for an id not in the table.
const CompilerSystem& systemWithId(SystemId id);

} // namespace znl::predefines
