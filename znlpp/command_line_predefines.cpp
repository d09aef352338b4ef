// Joining an installed compiler's macros with those of the library's compiler system.
#include "znlpp/command_line_predefines.h"

#include "document/library_predefines.h"

namespace znl::pp {

// Joins two define strings into one list separated by ';', the compiler's entries first and the
// library's string for the profile after them, and hands undefine requests straight to the
// library. The returned pointer refers to defineString_, so it holds only until the next call that
// creates or frees a define string on this object.
const char* CommandLinePredefines::createDefineString(const char* profile, const char* sourcePath) {
    CompilerPredefines& library = libraryPredefines();
    const PredefinesString system(library, library.createDefineString(profile, sourcePath),
                                  &CompilerPredefines::freeDefineString);
    defineString_ = compilerEntries_;
    // Entries "A=1;B" and a library string "C" give "A=1;B;C"; without entries no ';' is put in
    // front.
    if (system.text() && *system.text())
        defineString_ += (defineString_.empty() ? "" : ";") + std::string(system.text());
    // Null comes back only when the library gave null and there are no compiler entries; an empty
    // library string still gives "".
    return system.text() || !compilerEntries_.empty() ? defineString_.c_str() : nullptr;
}

void CommandLinePredefines::freeDefineString() { defineString_.clear(); }

const char* CommandLinePredefines::createUndefineString(const char* profile) {
    return libraryPredefines().createUndefineString(profile);
}

void CommandLinePredefines::freeUndefineString() { libraryPredefines().freeUndefineString(); }

} // namespace znl::pp
