// The exported face of libZNLDEF: the one result buffer, the version check, and the guard that
// keeps a second Compiler System dialog from opening (the dialogs themselves live in libZNLDEFUI).
#include "predefines/predefines.h"

#include "platform/core/message_boxes.h"
#include "platform/core/ui.h"
#include "predefines/compiler_settings.h"
#include "predefines/define_string_builder.h"
#include "predefines/dialogs_loader.h"
#include "predefines/out_of_memory_guard.h"
#include "predefines/recipes.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

using namespace znl::predefines;

/// Every text the library hands out lives here until the next create call; clients copy what
/// they keep. The free functions have nothing to give back: the buffer is static and the
/// library never asks whether a client still reads it.
char resultBuffer[kMaxDefineString + 1];

bool systemDialogOpen = false;

/// A define string that would not fit the buffer: told, and given as none rather than without
/// the entries that do not fit, which would leave the run with other macros than the user set.
constexpr const char* kDefinesTooLong = "The define string of %s is longer than %u characters. It is not used.";

const char* publish(std::string_view text) {
    // Every text that reaches here keeps within the buffer; the bound only makes that visible.
    const std::size_t length = std::min(text.size(), kMaxDefineString);
    std::memcpy(resultBuffer, text.data(), length);
    resultBuffer[length] = '\0';
    return resultBuffer;
}

} // namespace

extern "C" {

void ZNLSETSYSTEMDATA(const char* profile, void* parent) {
    if (systemDialogOpen) {
        znl::ui().beep();
        return;
    }
    systemDialogOpen = true;
    outOfMemoryGuard(
        [&] {
            showSystemDialogFromLibrary(profile, parent);
            return 0;
        },
        0);
    systemDialogOpen = false;
}

const char* ZNLCREATEDEFINESTRING(const char* profile, const char* sourcePath) {
    return outOfMemoryGuard(
        [&]() -> const char* {
            const CompilerSettings settings(profile);
            const auto defines = defineStringFor(settings, sourcePath);
            if (defines && defines->size() > kMaxDefineString) {
                znl::showError(znl::format(kDefinesTooLong, settings.chosenSystem().name,
                                           static_cast<unsigned>(kMaxDefineString)));
                return nullptr;
            }
            return defines ? publish(*defines) : nullptr;
        },
        static_cast<const char*>(nullptr));
}

void ZNLFREEDEFINESTRING() {}

const char* ZNLCREATEUNDEFINESTRING(const char*) { return nullptr; }

void ZNLFREEUNDEFINESTRING() {}

const char* ZNLCREATESYSTEMNAME(const char* profile) {
    return outOfMemoryGuard([&] { return publish(CompilerSettings(profile).chosenSystem().name); },
                            static_cast<const char*>(nullptr));
}

void ZNLFREESYSTEMNAME() {}

std::uint32_t ZNLDEFGETVERSION() { return kLibraryVersion; }

const char* ZNLDEFCHECKCOMPATIBILITY(std::uint32_t clientVersion) {
    if (clientVersion > kLibraryVersion)
        return kLibraryOlder;
    if (clientVersion < kLibraryVersion)
        return kLibraryNewer;
    return nullptr;
}

} // extern "C"
