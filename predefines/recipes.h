// The define string of each compiler system, built from its settings and the user's project files.
#pragma once

#include "predefines/compiler_settings.h"

#include <optional>
#include <string>

namespace znl::predefines {

/// The define string of the system that `settings` has chosen, for the top-level source file
/// `sourcePath` (null: not C++); none when the system has no define string. Reading a project
/// file may show its note box; the fixed entries of the recipe are produced all the same.
std::optional<std::string> defineStringFor(const CompilerSettings& settings, const char* sourcePath);

/// C++ is assumed for a source file whose name ends in ".cpp", in any ASCII case.
bool isCppSource(const char* sourcePath);

} // namespace znl::predefines
