// The frame's status line and the runs it starts by itself: a C or C++ file is preprocessed when
// it opens and after it is saved or edited, as today's editors grey out inactive code.
#include "platform/core/console_ui.h"
#include "preprocess/background_control.h"
#include "preprocess/run.h"
#include "preprocess/source_file.h"
#include "settings/profile.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/document_window.h"
#include "viewer/shell/main_frame.h"
#include "viewer/views/line_editor.h"

#include <QLabel>
#include <QTimer>

#include <optional>

namespace znl {

namespace {
/// How long a file waits for the run of another to end before it looks again.
constexpr int kRunWaitMilliseconds = 100;
} // namespace

void MainFrame::showStatus(const std::string& text, bool now) {
    // A label of its own: a menu's status tips would wipe a message away.
    statusLine_->setText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
    statusLine_->setToolTip(statusLine_->text());
    if (now)
        statusLine_->repaint();
}

QString MainFrame::statusText() const { return statusLine_->text(); }

void MainFrame::closeWhenRunEnded() {
    // What the cancelled run reports goes to standard error: nobody may be there to answer a box.
    static ConsoleUi console;
    static std::optional<ScopedUi> unattended;
    if (BackgroundControl* control = runner_.control()) {
        control->cancelled = 1;
        if (!unattended)
            unattended.emplace(console);
        // The run ends at its next line, once the time slice this may come in has returned.
        QTimer::singleShot(kRunWaitMilliseconds, this, [this] { closeWhenRunEnded(); });
        return;
    }
    unattended.reset();
    close();
}

void MainFrame::preprocessSoon(WindowDocumentView& file, bool changed) {
    if (profile().preprocessOnOpen())
        preprocessWhenFree(&file, changed, 0);
}

void MainFrame::preprocessWhenFree(const WindowDocumentView* wanted, bool changed, int delay) {
    ++automaticRuns_;
    QTimer::singleShot(delay, this, [this, wanted, changed] {
        struct Done {
            int& count;
            ~Done() { --count; }
        } done{automaticRuns_};
        // The file may have been closed meanwhile: only one still in a window is run.
        for (DocumentWindow* window : documentWindows())
            for (std::uint32_t i = 1; i <= window->files().count(); ++i) {
                WindowDocumentView* held = window->files().entry(i);
                if (held != wanted)
                    continue;
                // A run would refuse the next line of someone still editing: it waits until they stop.
                if (fullRunUnderWay() || (changed && LineEditor::anyOpen())) {
                    preprocessWhenFree(held, changed, kRunWaitMilliseconds);
                    return;
                }
                VIEWED_DOCUMENT& document = held->document();
                const SOURCE_FILE* source = document.sourceFile();
                // An opened file that was preprocessed meanwhile (or had its results freed) is
                // left as it is; the results of a changed one are stale.
                const bool ran = document.symbols() || (source && (source->visibleMap() || source->groupLog));
                if (source && source->storedLineCount() > 0 && !held->documentBusy() && (changed || !ran))
                    held->preprocess(nullptr);
                return;
            }
    });
}

} // namespace znl
