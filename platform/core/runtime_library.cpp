// Where a library's companion files lie: the directory the loader found the library in.
#include "platform/core/runtime_library.h"

#include "platform/core/paths.h"

namespace znl {

std::string libraryFileBeside(const void* addressInLibrary, std::string_view name) {
    Dl_info info{};
    if (!dladdr(addressInLibrary, &info) || !info.dli_fname)
        return {};
    const auto self = fullPath(info.dli_fname);
    return self ? joinPath(directoryPart(*self), name) : std::string();
}

} // namespace znl
