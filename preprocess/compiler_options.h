// Which words of a compilation database's command may reach the compiler that is asked for its
// predefined macros and search list. A database comes with the tree being read, so its words are
// outside input: only options that change what the compiler predefines or where it looks for
// headers reach it, and none that makes it load or run another program.
#pragma once

#include <string_view>

namespace znl {

enum class CompilerWordUse {
    Reaches,  ///< changes predefined macros or include directories: asked with it
    Harmless, ///< changes nothing the pass sees (`-c`, `-o FILE`, `-Wall`, `-g`, the source file): left out silently
    LeftOut,  ///< left out and named in a warning: unknown, or could load code (`-fplugin=`, `-B`, `@file`)
};

/// What becomes of a word of a command that stands alone (not an option's separate value).
CompilerWordUse compilerWordUse(std::string_view word);

/// What becomes of an option that takes its value as the next word (`-target x86_64-linux-gnu`).
CompilerWordUse compilerOptionUse(std::string_view option, std::string_view value);

/// Whether `program`'s file name is that of a C or C++ compiler driver: gcc, g++, cc, c++, clang
/// or clang++, with a target prefix (`x86_64-linux-gnu-gcc`) or a version (`gcc-12`,
/// `clang++-14`, `clang-14.0`).
bool isCompilerName(std::string_view program);

} // namespace znl
