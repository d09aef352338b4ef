// Opening a picked grep result: in the viewer through an open-file request, or in the editor that
// the system profile names.
#pragma once

#include "platform/core/program_start.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace znl::launcher {

/// The launcher's section of the system profile: its grep settings and the editor key.
inline constexpr const char* kProfileSection = "ZNLGREP";
inline constexpr const char* kEditorKey = "ZNLGREP_EDITOR";
inline constexpr const char* kViewerEditor = "Zanola";
/// The longest editor command the key may hold, in bytes: room for a path and its options.
inline constexpr std::size_t kMaxEditorCommand = 4096;

inline constexpr const char* kViewerCaption = "Zanola";
inline constexpr const char* kFailedToExecute = "Failed to execute...";
inline constexpr const char* kFailedToStartup = "Failed to startup...";
inline constexpr const char* kNotResponding = "Zanola not responding!";

struct OpenerTimes {
    /// How long a viewer just started may take until it listens.
    std::chrono::milliseconds viewerStart{10000};
    /// How long a viewer may take to answer a request.
    std::chrono::milliseconds answer{5000};
};

/// Whether the editor setting means the viewer: "Zanola" or "Zanola.exe" in any ASCII case.
bool namesTheViewer(std::string_view editor);

class FileOpener {
public:
    /// `viewerProgram` is started when no viewer runs; `raiseDialog` brings the grep dialog to the
    /// top before a box says that the viewer did not take the file.
    FileOpener(std::string viewerProgram, std::function<void()> raiseDialog, OpenerTimes times = {});

    /// Opens `path` at `line` (0: no line) as "ZNLGREP_EDITOR" says, reporting a failure in a box.
    void open(const std::string& path, std::uint32_t line);

private:
    void openInEditor(const std::string& command, const std::string& path);
    void openInViewer(const std::string& path, std::uint32_t line);

    std::string viewerProgram_;
    std::function<void()> raiseDialog_;
    OpenerTimes times_;
    StartedPrograms programs_;
};

} // namespace znl::launcher
