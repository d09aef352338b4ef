// Handing a grep session's notifications to the handler in its user data.
#include "viewer/shell/grep_result_handler.h"

namespace znl {

namespace {

/// The callback has no room for anything but the session, so it finds the one binding of the
/// program here to read the session's user data.
const GrepEngineBinding* boundEngine = nullptr;

} // namespace

GrepResultHandler::GrepResultHandler(const GrepEngineBinding& engine, grep::Session* session)
    : engine_(engine), session_(session) {
    boundEngine = &engine;
    engine.REGSetUserData(session, reinterpret_cast<std::intptr_t>(this));
    engine.REGSetNotifyCallBack(session, &GrepResultHandler::notify);
}

GrepResultHandler::~GrepResultHandler() {
    if (engine_.isLoaded())
        engine_.REGDeleteSession(session_); // tells nobody: the session's callback is not called any more
}

void GrepResultHandler::openFile(const char*, std::uint32_t) {}

std::uint16_t GrepResultHandler::notify(grep::Session* session, std::uint16_t code, std::uint32_t value,
                                        std::intptr_t data) {
    auto* handler = boundEngine ? reinterpret_cast<GrepResultHandler*>(boundEngine->REGGetUserData(session)) : nullptr;
    if (!handler)
        return 0;
    switch (code) {
    case grep::kNotifyPicked:
        handler->openFile(reinterpret_cast<const char*>(data), value);
        return 0;
    case grep::kNotifyDestroyed:
        handler->dialogDestroyed();
        return 0;
    case grep::kNotifyStarting:
        return handler->searchStarting();
    case grep::kNotifyFinished:
        handler->searchFinished();
        return 0;
    default:
        return 0;
    }
}

} // namespace znl
