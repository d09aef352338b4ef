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

/// A string of a create call, given back by the matching free call when the hold goes, also when
/// the work done with it ends early.
class PredefinesString {
public:
    using Free = void (CompilerPredefines::*)();
    PredefinesString(CompilerPredefines& source, const char* text, Free free)
        : source_(source), text_(text), free_(free) {}
    ~PredefinesString() { (source_.*free_)(); }
    PredefinesString(const PredefinesString&) = delete;
    PredefinesString& operator=(const PredefinesString&) = delete;

    const char* text() const { return text_; }

private:
    CompilerPredefines& source_;
    const char* text_;
    Free free_;
};

} // namespace znl
