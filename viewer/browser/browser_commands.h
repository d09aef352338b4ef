// The symbol browser's commands: Browse Symbols, Lookup At Line, Why Is Line %u Hidden, and the
// symbol box that the views open on Ctrl+double-click.
#pragma once

#include "viewer/browser/symbol_places.h"

#include <functional>

class QWidget;

namespace znl {

class CommandRegistry;

/// Carries out a Go To the user picked in the browser or a symbol box; `within` is the document
/// window, or a widget inside it.
using SymbolPlaceHandler = std::function<void(QWidget& within, const SymbolPlaceRequest& request)>;

/// Registers Browse Symbols, Lookup At Line and Why Is Line %u Hidden (or Shown) and installs the
/// views' symbol box opener.
void installBrowserCommands(CommandRegistry& registry, SymbolPlaceHandler goTo);

} // namespace znl
