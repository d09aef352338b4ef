// Where a full run gets the predefined macros of the chosen compiler system. The engine knows only
// this interface; the binding to the compiler predefines library lives in the document layer
// (document/library_predefines.h), and a test or a command-line tool supplies its own.
#pragma once

namespace znl {

/// The four calls a full run makes to the compiler predefines library. A string a create call
/// returns belongs to the source and stays valid until the matching free call; null means the
/// system has no such string.
class CompilerPredefines {
public:
    virtual ~CompilerPredefines() = default;

    /// The define string of the chosen compiler system for the top-level file `sourcePath`, as
    /// `profile` (the profile file name) configures it.
    virtual const char* createDefineString(const char* profile, const char* sourcePath) = 0;
    virtual void freeDefineString() = 0;
    virtual const char* createUndefineString(const char* profile) = 0;
    virtual void freeUndefineString() = 0;
};

} // namespace znl
