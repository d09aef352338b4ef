// The system clipboard as the engines see it: putting plain text on it.
//
// Engines never include Qt. The programs install the Qt clipboard; tools and tests run with none
// (every copy fails) or with a recording one of their own.
#pragma once

#include "platform/core/export.h"

#include <string_view>

namespace znl {

class ZNL_PLATFORM_API Clipboard {
public:
    virtual ~Clipboard();

    /// Replaces the clipboard's contents by `text`: bytes of the ANSI character set, lines joined
    /// by "\n". False when the clipboard cannot be had; its contents are then as before.
    [[nodiscard]] virtual bool setText(std::string_view text) = 0;
};

/// Puts `text` on the installed clipboard; false when none is installed or it refuses.
[[nodiscard]] ZNL_PLATFORM_API bool setClipboardText(std::string_view text);
/// Installs `replacement` (not owned; null: no clipboard) and returns the previous one.
ZNL_PLATFORM_API Clipboard* installClipboard(Clipboard* replacement);

/// Installs a clipboard for the lifetime of the guard and restores the previous one after it.
class ZNL_PLATFORM_API ScopedClipboard {
public:
    explicit ScopedClipboard(Clipboard& replacement) : previous_(installClipboard(&replacement)) {}
    ~ScopedClipboard() { installClipboard(previous_); }
    ScopedClipboard(const ScopedClipboard&) = delete;
    ScopedClipboard& operator=(const ScopedClipboard&) = delete;

private:
    Clipboard* previous_;
};

} // namespace znl
