// Binding the functions of a library loaded at run time by their names, in a fixed order.
#pragma once

#include <dlfcn.h>

#include <type_traits>

namespace znl::grep {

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

} // namespace znl::grep
