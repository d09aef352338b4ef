// The preprocessing run of a document, in its three kinds: full (the user's Preprocess command),
// in the include context of an included file opened as a document of its own, and plain (a
// built-in sample text).
//
// A caller starts a run with the settings read once (`RunSettings::fromProfile()` or its own),
// the questions of the run (`uiRunQuestions()` shows the message boxes) and, for a full run, the
// compiler system's predefined macros (`CompilerPredefines`, bound to the predefines library by
// the document layer) and optionally the background control it steers the run with.
#pragma once

#include "preprocess/compiler_predefines.h"
#include "preprocess/run_settings.h"
#include "preprocess/symbol_table.h"
#include "preprocess/ui_run_questions.h"

namespace znl {

class PROCESSED_DOCUMENT;
struct BackgroundControl;

/// Preprocesses `document` with a new symbol table: the compiler system's predefined macros from
/// `predefines`, the user's defines and undefines, the preinclude file and the included files as
/// the settings ask. The run may go on in the background, giving the user interface a time slice
/// before each logical line, steered through `control`: the main window keeps a pointer to it
/// while the run goes on and sets its cancel and foreground flags from its commands. Without a
/// control the run makes its own, started as `processBackgroundInitially` says.
///
/// True when the document was processed to its end; it then holds the new symbol table, block
/// list and visible map. Otherwise it keeps its previous results. Nothing is done (false) while
/// another full run is under way or the document is being processed; a document without a text
/// file succeeds at once.
bool runFull(PROCESSED_DOCUMENT& document, const RunSettings& settings, CompilerPredefines& predefines,
             RunQuestions& questions = uiRunQuestions(), BackgroundControl* control = nullptr);

/// Preprocesses `document`, an included file opened as a document of its own, with a copy of the
/// including document's table for `context` (which must still exist): the definitions in force
/// where the file was included and made inside it. Nothing is recorded and no file is included.
/// An empty context makes it a plain run. It never yields.
bool runInContext(PROCESSED_DOCUMENT& document, const IncludeContext& context,
                  const RunSettings& settings = RunSettings::fromProfile(), RunQuestions& questions = uiRunQuestions());

/// Preprocesses `document` with a new, empty table, without predefined macros or includes. It
/// never yields.
bool runPlain(PROCESSED_DOCUMENT& document, const RunSettings& settings = RunSettings::fromProfile(),
              RunQuestions& questions = uiRunQuestions());

/// Whether a full run is under way in the process (only one can be).
bool fullRunUnderWay();

} // namespace znl
