// Libraries opened at run time by their absolute path: finding their files, binding their
// functions by name, checking their version.
#pragma once

#include "platform/core/export.h"
#include "platform/core/message_boxes.h"

#include <dlfcn.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace znl {

/// What a loader answers when a library lacks a function, with its name.
inline constexpr const char* kFunctionLoadFailed = "Failed to load function %s!";

/// The absolute path of the file `name` in the directory of the library that holds
/// `addressInLibrary` (an address of the calling library's own code), or "" when that directory
/// is unknown.
ZNL_PLATFORM_API std::string libraryFileBeside(const void* addressInLibrary, std::string_view name);

/// Each `bind` looks one name up; after the first name the library does not export, the rest are
/// not looked for and `missing` names it, as a loader that stops at the first failure reports.
///
///     SymbolBinder binder(handle);
///     binder.bind("REGetVersion", functions.getVersion).bind("RECreate", functions.create);
///     if (binder.missing()) ...
class SymbolBinder {
public:
    explicit SymbolBinder(void* handle) : handle_(handle) {}

    template <class Function> SymbolBinder& bind(const char* name, Function& target) {
        static_assert(std::is_pointer_v<Function>, "binds function pointers");
        void* symbol = missing_ ? nullptr : dlsym(handle_, name);
        if (!symbol && !missing_)
            missing_ = name;
        target = reinterpret_cast<Function>(symbol);
        return *this;
    }

    /// The first name that was not found, or null.
    const char* missing() const { return missing_; }

private:
    void* handle_;
    const char* missing_ = nullptr;
};

class RuntimeLibrary {
public:
    RuntimeLibrary() = default;
    ~RuntimeLibrary() { close(); }
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    /// Opens the file at `path` (only an absolute path: a library is never searched for), lets
    /// `bind` look its functions up through a `SymbolBinder`, then asks `check` for the library's
    /// refusal. Null when all went well; else the library is closed again and the result is
    /// `openFailed`, "Failed to load function %s!" or a copy of the refusal, valid until the next open.
    template <class Bind, class Check>
    const char* open(const std::string& path, const char* openFailed, Bind bind, Check check) {
        close();
        handle_ = path.empty() || path[0] != '/' ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            return openFailed;
        SymbolBinder binder(handle_);
        bind(binder);
        // A text of the library itself would go with it when it is closed, so the message is a copy.
        if (binder.missing())
            message_ = format(kFunctionLoadFailed, binder.missing());
        else if (const char* refusal = check())
            message_ = refusal;
        else
            return nullptr;
        close();
        return message_.c_str();
    }

    void close() {
        if (handle_)
            dlclose(handle_);
        handle_ = nullptr;
    }

    bool isOpen() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
    std::string message_;
};

} // namespace znl
