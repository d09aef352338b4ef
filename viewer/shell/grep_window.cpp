// The grep window's life: created by command 145, fed time slices at idle moments, a pick opened
// in a document window, its settings written when its dialog goes, and its end at quitting.
#include "viewer/shell/grep_window.h"

#include "platform/core/message_boxes.h"
#include "settings/profile.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/grep_result_handler.h"
#include "viewer/shell/main_frame.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace znl {

namespace {

void bringToTop(QWidget* window) {
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

/// The frame's grep engine and its grep window. A child of the frame, so that both go with it,
/// after the document windows.
class GrepHost : public QObject {
public:
    explicit GrepHost(MainFrame& frame) : QObject(&frame), frame_(frame) {
        frame.addShutdownCheck([host = QPointer<GrepHost>(this)] { return !host || host->mayQuit(); });
        connect(&frame, &MainFrame::closeAgreed, this, [this] { closeForQuit(); });
    }

    ~GrepHost() override {
        // Sessions go before the engine that made them.
        closing_.clear();
        window_.reset();
    }

    /// The one host of `frame`, made at its first use.
    static GrepHost& of(MainFrame& frame) {
        static QPointer<GrepHost> host;
        if (!host || host->parent() != &frame)
            host = new GrepHost(frame);
        return *host;
    }

    void open() {
        if (window_) {
            if (auto* dialog = static_cast<QWidget*>(window_->dialogWindow))
                bringToTop(dialog);
            return;
        }
        if (!engine_.isLoaded())
            if (const char* message = engine_.load()) {
                showError(message, &frame_);
                return;
            }
        grep::Session* session = engine_.REGCreateSession();
        if (!session) {
            showOutOfMemory(&frame_);
            return;
        }
        window_ = std::make_unique<Window>(*this, session);
        engine_.REGReadSettings(session, profile().profileName().c_str(), kGrepSection);
        window_->dialogWindow = engine_.REGCreateModeless(session, nullptr, nullptr, 1);
        if (!window_->dialogWindow)
            window_.reset();
    }

private:
    class Window : public GrepResultHandler {
    public:
        Window(GrepHost& host, grep::Session* session) : GrepResultHandler(host.engine_, session), host_(host) {}

        void openFile(const char* path, std::uint32_t line) override {
            const std::string file = path; // the frame may run events that end the dialog meanwhile
            ++picking_;
            bringToTop(&host_.frame_);
            host_.frame_.openDocument(file, RealLine{line}, false);
            --picking_;
        }

        void dialogDestroyed() override {
            GrepResultHandler::dialogDestroyed();
            engine().REGWriteSettings(session(), profile().profileName().c_str(), kGrepSection);
            host_.retire();
        }

        std::uint16_t searchStarting() override {
            host_.lastSliceEnd_ = std::chrono::steady_clock::now();
            host_.frame_.addIdleWork([host = QPointer<GrepHost>(&host_)] { return host && host->slice(); });
            return grep::kRunBySlices;
        }

        /// Whether a pick is being opened further up the stack, inside the dialog's handler.
        bool picking() const { return picking_ > 0; }

    private:
        GrepHost& host_;
        int picking_ = 0;
    };

    /// One idle tick's work: slices, each of a few milliseconds, until the tick's budget is spent.
    /// False once no search runs.
    bool slice() {
        if (!window_ || !engine_.REGIsWorking(window_->session()))
            return false;
        grep::Session* session = window_->session();
        const auto begin = std::chrono::steady_clock::now();
        const auto events = begin - lastSliceEnd_; // what the event loop took since the last tick
        const auto end = begin + std::clamp<std::chrono::steady_clock::duration>(4 * events, kGrepIdleBudget,
                                                                                  kGrepIdleBudgetLimit);
        do
            engine_.REGTimeSlice(session);
        while (engine_.REGIsWorking(session) && std::chrono::steady_clock::now() < end);
        lastSliceEnd_ = std::chrono::steady_clock::now();
        return engine_.REGIsWorking(session) != 0;
    }

    bool mayQuit() {
        if (!window_ || !engine_.REGIsWorking(window_->session()))
            return true;
        if (auto* dialog = static_cast<QWidget*>(window_->dialogWindow))
            bringToTop(dialog);
        showNote(kCloseGrepFirst, &frame_);
        return false;
    }

    /// The frame closes: the dialog goes as if the user had closed it, so its settings are kept.
    void closeForQuit() {
        if (!window_ || !window_->dialogWindow)
            return;
        auto* dialog = static_cast<QWidget*>(window_->dialogWindow);
        if (window_->picking()) {
            dialog->hide(); // its own handler is still running: the session goes with the frame
            return;
        }
        delete dialog; // tells the window, which writes the settings and retires
    }

    /// The dialog has gone: the window (and its session) is deleted on the next turn of the event
    /// loop, never inside the session's own notification.
    void retire() {
        if (!window_)
            return;
        closing_.push_back(std::move(window_));
        QTimer::singleShot(0, this, [this] { closing_.clear(); });
    }

    MainFrame& frame_;
    GrepEngineBinding engine_;
    std::unique_ptr<Window> window_;
    std::vector<std::unique_ptr<Window>> closing_;
    std::chrono::steady_clock::time_point lastSliceEnd_;
};

} // namespace

void installGrepCommands(CommandRegistry& registry) {
    registry.add(command::Grep, {.run = [](const CommandContext&) {
                     if (MainFrame* frame = theMainFrame())
                         GrepHost::of(*frame).open();
                 }});
}

} // namespace znl
