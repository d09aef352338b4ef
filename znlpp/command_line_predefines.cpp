// Joining an installed compiler's macros with those of the library's compiler system.
#include "znlpp/command_line_predefines.h"

#include "document/library_predefines.h"

namespace znl::pp {

const char* CommandLinePredefines::createDefineString(const char* profile, const char* sourcePath) {
    const char* system = libraryPredefines().createDefineString(profile, sourcePath);
    defineString_ = compilerEntries_;
    if (system && *system)
        defineString_ += (defineString_.empty() ? "" : ";") + std::string(system);
    libraryPredefines().freeDefineString();
    return system || !compilerEntries_.empty() ? defineString_.c_str() : nullptr;
}

void CommandLinePredefines::freeDefineString() { defineString_.clear(); }

const char* CommandLinePredefines::createUndefineString(const char* profile) {
    return libraryPredefines().createUndefineString(profile);
}

void CommandLinePredefines::freeUndefineString() { libraryPredefines().freeUndefineString(); }

} // namespace znl::pp
