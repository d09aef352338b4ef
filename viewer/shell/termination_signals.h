// SIGTERM, SIGINT and SIGHUP close the viewer as its Exit command does.
#pragma once

#include <functional>

class QObject;

namespace znl {

/// From now on the three signals call `close` on the GUI thread (through a pipe that the signal
/// handler writes to), so that modified files are asked about and the socket and the frame's state
/// are cleaned up instead of lost. A refusal keeps the program running. Call once.
void closeOnTerminationSignals(QObject* context, std::function<void()> close);

} // namespace znl
