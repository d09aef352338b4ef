// A main frame on the offscreen platform, with its profile in a temporary directory.
#pragma once

#include "platform/core/open_file_request.h"
#include "settings/profile.h"
#include "tests/support/config_home.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/main_frame.h"
#include "viewer/shell/viewer_start.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace znl::testing {

/// Puts a handler (none: no handler) in the place of a command's own for the test's lifetime.
class ScopedHandler {
public:
    ScopedHandler(int number, std::optional<CommandHandler> handler) : number_(number) {
        if (const CommandHandler* own = commandRegistry().find(number))
            own_ = *own;
        if (handler)
            commandRegistry().add(number, std::move(*handler));
        else
            commandRegistry().remove(number);
    }
    ~ScopedHandler() {
        if (own_)
            commandRegistry().add(number_, std::move(*own_));
        else
            commandRegistry().remove(number_);
    }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

private:
    int number_;
    std::optional<CommandHandler> own_;
};

class FrameTest : public ::testing::Test {
protected:
    ~FrameTest() override { frame.reset(); }

    /// Starts the frame through the program's own start-up, with sample.txt in the home directory.
    MainFrame& startFrame(const ViewerCommandLine& commandLine = {}) {
        home.write("sample.txt", "int sample;\n");
        frame = znl::startFrame(commandLine, home.path(), nullptr);
        settle();
        return *frame;
    }
    /// Lets pending events and the idle work run.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed windows go
        }
    }
    bool enabled(int number) {
        frame->refreshMenus();
        return frame->action(number)->isEnabled();
    }
    bool checked(int number) {
        frame->refreshMenus();
        return frame->action(number)->isChecked();
    }
    /// The items of the next popup menu that opens while `open` runs: object name or "-".
    static std::vector<std::string> popupItems(const std::function<void()>& open) {
        std::vector<std::string> items;
        QTimer::singleShot(0, [&items] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                ADD_FAILURE() << "no popup menu opened";
                return;
            }
            for (QAction* action : menu->actions())
                items.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
            menu->close();
        });
        open();
        return items;
    }

    TempDir home;
    TempDir config;
    ScopedConfigHome configHome{config.path()};
    ScriptedUi ui;
    std::unique_ptr<MainFrame> frame;
};

} // namespace znl::testing
