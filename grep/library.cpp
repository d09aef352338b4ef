// The exported functions of libZNLREG, and the library's start: binding libZNLRE by name.
#include "grep/library.h"

#include "grep/command_line.h"
#include "grep/grep_dialog.h"
#include "grep/regex_functions.h"
#include "grep/search.h"
#include "grep/session.h"
#include "grep/settings.h"
#include "platform/core/memory.h"
#include "platform/core/runtime_library.h"
#include "platform/core/ui.h"

#include <string>

using znl::grep::Session;

namespace {

constexpr const char* kLibraryCaption = "ZNLREG.dll";

/// The regular expression library of this process; unloaded with this library.
znl::grep::RegexLibrary& regexLibrary() {
    static znl::grep::RegexLibrary library;
    return library;
}

/// The regular expression library's file, in the directory this library was loaded from.
std::string regexLibraryPath() {
    return znl::libraryFileBeside(reinterpret_cast<const void*>(&REGGetVersion), "libZNLRE.so");
}

/// The library's start, run once at the first call that needs it rather than inside dlopen:
/// the loader cannot be told to refuse a library from its constructor, and a message box shown
/// while the loader holds its lock could stall any thread that loads a library meanwhile. A
/// refused start answers every client's compatibility check with the load failure, so the
/// client's binding unloads the library as it would have when loading failed.
bool libraryStarted() {
    static const bool started = [] {
        if (const char* message = regexLibrary().load(regexLibraryPath())) {
            znl::ui().messageBox(znl::MessageBoxRequest{kLibraryCaption, message});
            return false;
        }
        return true;
    }();
    return started;
}

/// Runs `work`, answering `fallback` if it throws: nothing may leave through the C interface.
template <class Result, class Work> Result guarded(Result fallback, Work work) noexcept {
    try {
        return work();
    } catch (...) {
        return fallback;
    }
}

template <class Work> void guarded(Work work) noexcept {
    try {
        work();
    } catch (...) {
    }
}

} // namespace

extern "C" {

std::uint32_t REGGetVersion() { return znl::grep::kLibraryVersion; }

const char* REGCheckCompatibility(std::uint32_t version) {
    if (!guarded(false, libraryStarted))
        return znl::grep::kEngineLoadFailed;
    if (version > znl::grep::kLibraryVersion)
        return znl::grep::kLibraryOlder;
    if (version < znl::grep::kLibraryVersion)
        return znl::grep::kLibraryNewer;
    return nullptr;
}

Session* REGCreateSession() {
    return guarded<Session*>(nullptr, [] {
        return libraryStarted() ? znl::makeOwned<Session>(regexLibrary().functions()).release() : nullptr;
    });
}

void REGDeleteSession(Session* session) {
    if (!session)
        return;
    guarded([session] {
        // The client is taking the session down: the dialog's farewell would only call it back into
        // a session it is deleting.
        session->callBack = nullptr;
        znl::grep::destroyDialog(*session);
        znl::ReleaseOwned()(session);
    });
}

int REGDoModal(Session* session, void* owner, int minimizeBox, int start) {
    if (!session || session->dialogWindow)
        return 0;
    return guarded(0, [&] { return znl::grep::runModalDialog(*session, owner, minimizeBox != 0, start != 0) ? 1 : 0; });
}

void* REGCreateModeless(Session* session, void* owner, void* parent, int minimizeBox) {
    if (!session || session->dialogWindow)
        return nullptr;
    return guarded<void*>(nullptr,
                          [&] { return znl::grep::createModelessDialog(*session, owner, parent, minimizeBox != 0); });
}

std::intptr_t REGGetUserData(Session* session) { return session ? session->userData : 0; }

std::intptr_t REGSetUserData(Session* session, std::intptr_t value) {
    if (!session)
        return 0;
    const std::intptr_t previous = session->userData;
    session->userData = value;
    return previous;
}

int REGWriteSettings(Session* session, const char* profileFile, const char* section) {
    if (!session || !section)
        return 0;
    return guarded(0, [&] { return znl::grep::writeSettings(*session, profileFile, section) ? 1 : 0; });
}

void REGReadSettings(Session* session, const char* profileFile, const char* section) {
    if (session && section)
        guarded([&] { znl::grep::readSettings(*session, profileFile, section); });
}

void REGReadCommandLine(Session* session, const char* commandLine) {
    if (session)
        guarded([&] { znl::grep::readCommandLine(*session, commandLine); });
}

const char* REGSetDirectory(Session* session, const char* directory) {
    if (!session)
        return nullptr;
    return guarded<const char*>(nullptr, [&] { return session->setDirectory(directory); });
}

const char* REGSetFilters(Session* session, const char* filters) {
    if (!session)
        return nullptr;
    return guarded<const char*>(nullptr, [&] { return session->setFilters(filters); });
}

const char* REGSetPattern(Session* session, const char* pattern) {
    if (!session)
        return nullptr;
    return guarded<const char*>(nullptr, [&] { return session->setPattern(pattern); });
}

REGNotifyCallBack REGSetNotifyCallBack(Session* session, REGNotifyCallBack callBack) {
    if (!session)
        return nullptr;
    const REGNotifyCallBack previous = session->callBack;
    session->callBack = callBack;
    return previous;
}

int REGIsWorking(Session* session) { return session && session->walk.working ? 1 : 0; }

void REGTimeSlice(Session* session) {
    if (session)
        guarded([session] { znl::grep::timeSlice(*session); });
}

} // extern "C"
