// The grep engine library loaded at run time: its 17 functions bound by name, the version checked.
#pragma once

#include "grep/library.h"
#include "platform/core/runtime_library.h"

#include <cstdint>
#include <string>

namespace znl {

/// One binding per program. Load it when the grep engine is first needed; the calls pass their
/// arguments and results through unchanged and may be made only while the library is loaded.
///
///     GrepEngineBinding grep;
///     if (const char* message = grep.load())
///         showError(message);
///     grep::Session* session = grep.REGCreateSession();
class GrepEngineBinding {
public:
    GrepEngineBinding() = default;
    ~GrepEngineBinding() { unload(); }
    GrepEngineBinding(const GrepEngineBinding&) = delete;
    GrepEngineBinding& operator=(const GrepEngineBinding&) = delete;

    /// Loads libZNLREG.so from the programs' library directory; null on success, else the
    /// message for the caller to show. A refused load leaves nothing loaded, so a later one tries again.
    const char* load();
    /// The same for the library file at `path`.
    const char* load(const std::string& path);
    bool isLoaded() const { return library_.isOpen(); }
    void unload();

    std::uint32_t REGGetVersion() const { return f_.getVersion(); }
    const char* REGCheckCompatibility(std::uint32_t version) const { return f_.checkCompatibility(version); }
    grep::Session* REGCreateSession() const { return f_.createSession(); }
    void REGDeleteSession(grep::Session* session) const { f_.deleteSession(session); }
    int REGDoModal(grep::Session* session, void* owner, int minimizeBox, int start) const {
        return f_.doModal(session, owner, minimizeBox, start);
    }
    void* REGCreateModeless(grep::Session* session, void* owner, void* parent, int minimizeBox) const {
        return f_.createModeless(session, owner, parent, minimizeBox);
    }
    std::intptr_t REGGetUserData(grep::Session* session) const { return f_.getUserData(session); }
    std::intptr_t REGSetUserData(grep::Session* session, std::intptr_t value) const {
        return f_.setUserData(session, value);
    }
    int REGWriteSettings(grep::Session* session, const char* profileFile, const char* section) const {
        return f_.writeSettings(session, profileFile, section);
    }
    void REGReadSettings(grep::Session* session, const char* profileFile, const char* section) const {
        f_.readSettings(session, profileFile, section);
    }
    void REGReadCommandLine(grep::Session* session, const char* commandLine) const {
        f_.readCommandLine(session, commandLine);
    }
    const char* REGSetDirectory(grep::Session* session, const char* directory) const {
        return f_.setDirectory(session, directory);
    }
    const char* REGSetFilters(grep::Session* session, const char* filters) const {
        return f_.setFilters(session, filters);
    }
    const char* REGSetPattern(grep::Session* session, const char* pattern) const {
        return f_.setPattern(session, pattern);
    }
    REGNotifyCallBack REGSetNotifyCallBack(grep::Session* session, REGNotifyCallBack callBack) const {
        return f_.setNotifyCallBack(session, callBack);
    }
    int REGIsWorking(grep::Session* session) const { return f_.isWorking(session); }
    void REGTimeSlice(grep::Session* session) const { f_.timeSlice(session); }

    /// Where `load()` looks: libZNLREG.so in ../lib beside the running program.
    static std::string defaultLibraryPath();

private:
    struct Functions {
        decltype(&::REGGetVersion) getVersion = nullptr;
        decltype(&::REGCheckCompatibility) checkCompatibility = nullptr;
        decltype(&::REGCreateSession) createSession = nullptr;
        decltype(&::REGDeleteSession) deleteSession = nullptr;
        decltype(&::REGDoModal) doModal = nullptr;
        decltype(&::REGCreateModeless) createModeless = nullptr;
        decltype(&::REGGetUserData) getUserData = nullptr;
        decltype(&::REGSetUserData) setUserData = nullptr;
        decltype(&::REGWriteSettings) writeSettings = nullptr;
        decltype(&::REGReadSettings) readSettings = nullptr;
        decltype(&::REGReadCommandLine) readCommandLine = nullptr;
        decltype(&::REGSetDirectory) setDirectory = nullptr;
        decltype(&::REGSetFilters) setFilters = nullptr;
        decltype(&::REGSetPattern) setPattern = nullptr;
        decltype(&::REGSetNotifyCallBack) setNotifyCallBack = nullptr;
        decltype(&::REGIsWorking) isWorking = nullptr;
        decltype(&::REGTimeSlice) timeSlice = nullptr;
    };
    void bindFunctions(SymbolBinder& binder);

    RuntimeLibrary library_;
    Functions f_;
};

} // namespace znl
