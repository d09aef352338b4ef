// A library opened at run time by its absolute path: its functions bound by name, its version checked.
#pragma once

#include "grep/library.h"
#include "grep/symbol_binder.h"
#include "platform/core/message_boxes.h"

#include <dlfcn.h>

#include <string>

namespace znl::grep {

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

} // namespace znl::grep
