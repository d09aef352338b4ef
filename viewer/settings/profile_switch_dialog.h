// The command that switches the profile file: choosing the file, the questions, the switch.
#pragma once

#include "settings/profile.h"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace znl {

inline constexpr const char* kOpenInitFileTitle = "Open Init File";

/// Without `path`, asks for a file (a "*.znl" or "*.ini" file, which need not exist) starting at
/// the current profile file or in `homeDirectory`. Then asks before opening a file without the
/// signature or creating a missing one; on Yes runs `saveFrameState` (into the old file), copies
/// the old file to a new one and switches. The recent-file list is marked changed in every case.
/// True when the switch happened: the caller then applies the settings of the new file.
bool switchProfileFile(QWidget* owner, Profile& profile, std::optional<std::string> path,
                       const std::string& homeDirectory, const std::function<void()>& saveFrameState);

} // namespace znl
