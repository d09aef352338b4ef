// What a save would write over: the file that was loaded, or something the user has not seen.
#pragma once

#include "platform/core/export.h"
#include "platform/core/file_contents.h"

#include <string>

namespace znl {

enum class SaveTarget {
    Unchanged, ///< the file that was loaded, as it was, and the user may write it
    Missing,   ///< nothing there now: writing loses nothing
    Replaced,  ///< another file: a link or a new file was put in its place
    Changed,   ///< the same file, written since it was loaded
    ReadOnly,  ///< its mode bits do not let this user write it (root included)
};

/// The state of `path` against `loaded`, the identity taken when it was loaded (an unknown one
/// checks only the mode bits).
[[nodiscard]] ZNL_PLATFORM_API SaveTarget saveTargetState(const std::string& path, const FileIdentity& loaded);

/// Whether the mode bits of the file at `path` let this user write it: the owner's bits for its
/// owner, the group's for its group, the others' otherwise. Root is held to them too, so that a
/// file its owner made read-only is not replaced without a word.
ZNL_PLATFORM_API bool writableByMode(const std::string& path);

} // namespace znl
