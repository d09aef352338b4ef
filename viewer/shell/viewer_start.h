// The viewer program from its first instruction to its exit status.
#pragma once

#include <memory>
#include <string>

namespace znl {

class MainFrame;
class OpenFileServer;
struct ViewerCommandLine;

/// The load-time libraries' refusal, or "" when both fit: the predefines library first, then the
/// regular-expression library with the size of its record as the viewer knows it.
std::string libraryRefusal();

/// The directory of sample.txt and the help: ../share/zanola beside the program when that exists
/// (an installed program), else the program's own directory (the build tree).
std::string programHomeDirectory(const std::string& programDirectory);

/// The frame as the program starts it, once the application object exists: every command's
/// handler, the frame with its home directory `homeDirectory` and its bars, serving the open-file
/// requests of `server` (which listens already; null: none), started from `commandLine`.
std::unique_ptr<MainFrame> startFrame(const ViewerCommandLine& commandLine, const std::string& homeDirectory,
                                      std::unique_ptr<OpenFileServer> server);

/// Runs the viewer with the program's arguments; the exit status.
int runViewer(int argc, char** argv);

} // namespace znl
