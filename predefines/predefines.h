// The face of libZNLDEF: the predefined macros of the chosen compiler system, its name, and the
// dialogs in which the user chooses it. Every function that takes `profile` reads or writes the
// section "CompilerSystem" of that profile file (a name without '/' lives in the Windows directory).
#pragma once

#include <cstdint>

#define ZNLDEF_API __attribute__((visibility("default")))

extern "C" {

/// Shows the modal Compiler System dialog over `parent` (a `QWidget*` or null). While one is open a
/// second call only beeps; without a running Qt application it shows nothing. The dialogs live in
/// libZNLDEFUI.so beside this library, opened on the first call: only then does Qt get loaded.
/// Without it an error box says that it could not be loaded.
ZNLDEF_API void ZNLSETSYSTEMDATA(const char* profile, void* parent);

/// The define string of the chosen compiler system for the top-level source file `sourcePath`
/// (entries separated by ';', at most 2047 characters), or null when the system has none.
/// The text lives in the library's one result buffer: use or copy it before the next create call.
ZNLDEF_API const char* ZNLCREATEDEFINESTRING(const char* profile, const char* sourcePath);
ZNLDEF_API void ZNLFREEDEFINESTRING();
/// Always null: no compiler system has an undefine string.
ZNLDEF_API const char* ZNLCREATEUNDEFINESTRING(const char* profile);
ZNLDEF_API void ZNLFREEUNDEFINESTRING();
/// The chosen system's name ("<no compiler system>" when none is chosen), in the result buffer.
ZNLDEF_API const char* ZNLCREATESYSTEMNAME(const char* profile);
ZNLDEF_API void ZNLFREESYSTEMNAME();

/// The library's version, 0x0210.
ZNLDEF_API std::uint32_t ZNLDEFGETVERSION();
/// Null when a client built for `clientVersion` can use the library, else the reason as a constant text.
ZNLDEF_API const char* ZNLDEFCHECKCOMPATIBILITY(std::uint32_t clientVersion);

} // extern "C"

namespace znl::predefines {
inline constexpr std::uint32_t kLibraryVersion = 0x0210;
inline constexpr const char* kLibraryOlder = "ZNLDEF DLL older than expected!";
inline constexpr const char* kLibraryNewer = "ZNLDEF DLL newer than expected!";
} // namespace znl::predefines
