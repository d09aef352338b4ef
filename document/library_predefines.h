// The compiler predefines library as the predefined macros of a full run.
#pragma once

#include "preprocess/compiler_predefines.h"

namespace znl {

/// The functions of libZNLDEF, for `runFull` (preprocess/run.h).
CompilerPredefines& libraryPredefines();

} // namespace znl
