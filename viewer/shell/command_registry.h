// Command handlers that the viewer's subsystems register with the frame, by command number.
//
// The frame builds every menu item of the command table (commands.h) and routes each command to
// its registered handler, which is the one place that says who carries it out: an item without
// one stays grayed. The frame and the document windows register their own commands like any
// subsystem, each in an install function called from viewer/shell/command_installers.cpp before
// the frame is created:
//
//     void installPrintCommands(CommandRegistry& registry) {
//         registry.add(command::Print, {
//             .run = [](const CommandContext& context) { printFile(*context.file, context.frame); },
//             .enabled = [](const CommandContext& context) { return havePrinter(); },
//         });
//     }
//
// A handler of a window command (`CommandScope::Window`) runs only with an active document
// window; `enabled` is asked in addition to the grayed rules of the menu states and only when
// those leave the item enabled. A handler may keep state of its own (a dialog it raises again).
#pragma once

#include <functional>
#include <map>

class QWidget;

namespace znl {

class DocumentDisplay;
class WindowDocumentView;

/// What a command works on, taken when it runs or when the menu states are recomputed.
struct CommandContext {
    QWidget* frame = nullptr;          ///< the main frame: the owner of dialogs
    QWidget* window = nullptr;         ///< the active document window unless it is iconic, or null
    WindowDocumentView* file = nullptr; ///< its current file, or null
    DocumentDisplay* view = nullptr;   ///< its view window, or null
};

struct CommandHandler {
    std::function<void(const CommandContext&)> run = {};
    /// Empty: enabled whenever the menu state rules allow.
    std::function<bool(const CommandContext&)> enabled = {};
    /// Empty: never checked.
    std::function<bool(const CommandContext&)> checked = {};
};

class CommandRegistry {
public:
    /// Registers (or replaces) the handler of `number`.
    void add(int number, CommandHandler handler) { handlers_[number] = std::move(handler); }
    void remove(int number) { handlers_.erase(number); }
    /// The handler of `number`, or null.
    const CommandHandler* find(int number) const {
        auto found = handlers_.find(number);
        return found == handlers_.end() ? nullptr : &found->second;
    }

private:
    std::map<int, CommandHandler> handlers_;
};

/// The handlers of the run.
CommandRegistry& commandRegistry();

} // namespace znl
