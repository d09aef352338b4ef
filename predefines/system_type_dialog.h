// "SystemTypeDialog": the Compiler System dialog, in which the user picks the compiler system and
// opens its settings dialog.
#pragma once

#include "predefines/compiler_settings.h"

namespace znl::predefines {

/// Shows the modal dialog over `parent` (a `QWidget*` or null); OK writes "SystemKind". Nothing
/// is shown when the process runs no Qt application.
void showCompilerSystemDialog(const CompilerSettings& settings, void* parent);

} // namespace znl::predefines
