// The Qt implementation of the `Clipboard`: plain text on the application's clipboard.
#pragma once

#include "platform/core/clipboard.h"
#include "platform/gui/export.h"

namespace znl {

/// Construct one after the `QApplication`: it installs itself as the clipboard for its lifetime
/// and restores the previous one when destroyed.
class ZNL_GUI_API QtClipboard : public Clipboard {
public:
    QtClipboard();
    ~QtClipboard() override;
    QtClipboard(const QtClipboard&) = delete;
    QtClipboard& operator=(const QtClipboard&) = delete;

    /// The bytes are read as Windows-1252, as the views show them. False without a GUI
    /// application, or when the clipboard does not hold the text afterwards (another client
    /// kept it).
    bool setText(std::string_view text) override;

private:
    Clipboard* previous_;
};

} // namespace znl
