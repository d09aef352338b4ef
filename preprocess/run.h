// The preprocessing run of a document, in its three kinds: full (the user's Preprocess command),
// in the include context of an included file opened as a document of its own, and plain (a
// built-in sample text).
#pragma once

#include "preprocess/compiler_predefines.h"
#include "preprocess/symbol_table.h"

#include <cstdint>
#include <string>

namespace znl {

class PROCESSED_DOCUMENT;

/// The settings a run works under. A run takes them once, at its start, so that a setting
/// changed while a run goes on in the background applies to the next run.
///
/// The working directory and the include directories are read from the profile by the include
/// search itself (preprocess/include_directories.h).
struct RunSettings {
    /// The profile file name handed to the compiler predefines library, which keeps its own
    /// settings there.
    std::string profileName;
    bool deleteSymbolListBeforeProcess = false;
    /// Only the blocks and the visible map stay after a successful run.
    bool deleteSymbolListAfterProcess = false;
    std::uint16_t symbolHashTableSize = SYMBOL_TABLE::kDefaultSize;
    bool doPreincludeFile = false;
    std::string preincludeFile;
    bool processIncludedFiles = false;
    bool processSystemIncludedFiles = false;
    /// Define strings (preprocess/define_string.h), of any length.
    std::string userDefines;
    std::string userUndefines;
    bool processBackgroundInitially = true;

    /// The settings of the profile file in use.
    static RunSettings fromProfile();
};

/// Preprocesses `document` with a new symbol table: the compiler system's predefined macros from
/// `predefines`, the user's defines and undefines, the preinclude file and the included files as
/// the settings ask. The run may go on in the background, giving the user interface a time slice
/// before each logical line; the main window steers it through `runBackgroundControl()`
/// (preprocess/include_directories.h).
///
/// True when the document was processed to its end; it then holds the new symbol table, block
/// list and visible map. Otherwise it keeps its previous results. Nothing is done (false) while
/// another full run is under way or the document is being processed; a document without a text
/// file succeeds at once.
bool runFull(PROCESSED_DOCUMENT& document, const RunSettings& settings = RunSettings::fromProfile(),
             CompilerPredefines& predefines = libraryPredefines());

/// Preprocesses `document`, an included file opened as a document of its own, with a copy of the
/// including document's table for `context` (which must still exist): the definitions in force
/// where the file was included and made inside it. Nothing is recorded and no file is included.
/// An empty context makes it a plain run.
bool runInContext(PROCESSED_DOCUMENT& document, const IncludeContext& context,
                  const RunSettings& settings = RunSettings::fromProfile());

/// Preprocesses `document` with a new, empty table, without predefined macros or includes.
bool runPlain(PROCESSED_DOCUMENT& document, const RunSettings& settings = RunSettings::fromProfile());

/// Whether a full run is under way in the process (only one can be).
bool fullRunUnderWay();

} // namespace znl
