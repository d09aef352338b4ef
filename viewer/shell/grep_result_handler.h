// What a program does with the notifications of its grep session: a handler object that the
// session carries as its user data.
#pragma once

#include "viewer/shell/grep_engine_binding.h"

#include <cstdint>

namespace znl {

/// Owns its session: becomes the session's user data and notification target when made, and
/// deletes the session (with its dialog, if one is left) when destroyed, so it must go before the
/// binding unloads. The base opens nothing; a program derives what a picked result means to it.
///
///     class Opener : public GrepResultHandler { void openFile(...) override { ... } };
///     Opener handler(grep, grep.REGCreateSession());
///     grep.REGDoModal(handler.session(), nullptr, 1, 0);
class GrepResultHandler {
public:
    GrepResultHandler(const GrepEngineBinding& engine, grep::Session* session);
    virtual ~GrepResultHandler();
    GrepResultHandler(const GrepResultHandler&) = delete;
    GrepResultHandler& operator=(const GrepResultHandler&) = delete;

    /// A result line was picked: `line` is its text line, 0 for a file line; `path` is valid
    /// during the call only.
    virtual void openFile(const char* path, std::uint32_t line);
    /// The session's modeless dialog is going away.
    virtual void dialogDestroyed() { dialogWindow = nullptr; }
    /// A modeless dialog's search is about to start; the answer says how it runs.
    virtual std::uint16_t searchStarting() { return grep::kRunAllWindows; }
    virtual void searchFinished() {}

    const GrepEngineBinding& engine() const { return engine_; }
    grep::Session* session() const { return session_; }

    /// The session's dialog while the program knows it, else null.
    void* dialogWindow = nullptr;

private:
    static std::uint16_t notify(grep::Session* session, std::uint16_t code, std::uint32_t value, std::intptr_t data);

    const GrepEngineBinding& engine_;
    grep::Session* session_;
};

} // namespace znl
