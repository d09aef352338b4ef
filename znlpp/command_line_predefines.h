// The predefined macros of a znlpp run: an installed compiler's, then the compiler system's.
#pragma once

#include "preprocess/compiler_predefines.h"

#include <string>

namespace znl::pp {

/// The define string of the compiler system the profile chooses (from the predefines library),
/// after the entries that `--from-compiler` read, which the library's fixed-size buffer could
/// never hold (a modern compiler predefines more than 10,000 characters of macros).
class CommandLinePredefines final : public CompilerPredefines {
public:
    /// `compilerEntries`: a define string, empty when no compiler was asked.
    explicit CommandLinePredefines(std::string compilerEntries) : compilerEntries_(std::move(compilerEntries)) {}

    const char* createDefineString(const char* profile, const char* sourcePath) override;
    void freeDefineString() override;
    const char* createUndefineString(const char* profile) override;
    void freeUndefineString() override;

private:
    std::string compilerEntries_;
    std::string defineString_;
};

} // namespace znl::pp
