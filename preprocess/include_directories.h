// The directories searched for included files during a full run, and the search itself.
#pragma once

#include <string>
#include <vector>

namespace znl {

class TEXT_FILE;
struct BACKGROUND_CONTROL;

/// Starts a full run: builds the list from the settings "WorkingDirectory" (first entry) and
/// "IncludeDirectories" (items separated by ";"), with a note for a working directory that
/// expands to another text and for each item that cannot be used, and keeps `control` for the
/// processing loop. An item starting with '/' is absolute; any other is taken relative to the
/// working directory and refused without one.
void setUpIncludeDirectories(BACKGROUND_CONTROL* control);
/// Ends the full run: forgets the control and empties the list.
void clearIncludeDirectories();

/// Whether a full run (between set-up and clear) is in progress.
bool fullRunInProgress();
/// The control of the full run in progress, or null.
BACKGROUND_CONTROL* runBackgroundControl();
/// The directories in search order.
const std::vector<std::string>& includeDirectoryList();

/// Loads `name` into `file` from the first include directory that holds it: the directories are
/// tried in order and the first load whose result is not "cannot open" (code 2) ends the search.
/// Directories are never made current: the file is found by joining directory and name. Shows
/// "No valid include directory specified." and gives code 2 when no directory could be searched.
int loadFromIncludeDirectories(TEXT_FILE& file, const std::string& name);

} // namespace znl
