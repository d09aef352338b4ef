// Document windows and view windows that record what the document layer asks of them, on real
// files in a temporary directory, with the settings in a profile of their own and every box
// answered by script.
#pragma once

#include "preprocess/run.h"
#include "settings/profile.h"
#include "tests/support/config_home.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/document_layer/window_file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace znl::testing {

/// A view window of `rows` whole rows that scrolls as the view window does and records repaints.
class RecordingDisplay : public DocumentDisplay {
public:
    /// `shownAs` (if any) is cleared when the display goes.
    explicit RecordingDisplay(RecordingDisplay** shownAs = nullptr) : shownAs_(shownAs) {
        registerDisplay(this);
    }
    ~RecordingDisplay() override {
        unregisterDisplay(this);
        if (shownAs_)
            *shownAs_ = nullptr;
    }

    void relayout() override { ++relayouts; }
    void repaintText() override { repaints.push_back("text"); }
    void repaintAll() override { repaints.push_back("all"); }
    void repaintRows(std::uint32_t first, std::uint32_t last) override {
        repaints.push_back("rows " + std::to_string(first) + "-" + std::to_string(last));
    }
    void repaintTextRows(std::uint32_t first, std::uint32_t last) override {
        repaints.push_back("text " + std::to_string(first) + "-" + std::to_string(last));
    }
    void repaintCurrentLineMarker() override { ++markerRepaints; }
    void ensureLineVisible(std::uint32_t line, bool centre) override {
        const int wanted = static_cast<int>(line);
        const int last = firstLine + rows - 1;
        if (wanted >= firstLine && wanted <= last)
            return;
        firstLine = centre ? std::max(1, wanted - rows / 2) : (wanted < firstLine ? wanted : wanted - rows + 1);
    }
    std::uint32_t firstVisibleLine() const override { return static_cast<std::uint32_t>(firstLine); }
    void scrollToLine(std::uint32_t line) override { firstLine = line; }
    void showView(DocumentView* view, const SavedViewPosition* position) override {
        shown = view;
        visible = visible || view;
        const bool restore = position && position->valid;
        firstLine = restore ? position->firstLine : 1;
        firstColumn = restore ? position->firstColumn : 1;
        if (restore) {
            showLineNumbers = position->showLineNumbers;
            showNestings = position->showNestings;
        }
    }
    void storePosition(SavedViewPosition& position) const override {
        position = {true, showLineNumbers, showNestings, static_cast<std::uint32_t>(firstColumn),
                    static_cast<std::uint32_t>(firstLine)};
    }
    void putAway(SavedViewPosition& position) override {
        storePosition(position);
        shown = nullptr;
        visible = false;
    }
    DocumentView* shownView() const override { return shown; }
    void refresh(int flags) override { refreshes.push_back(flags); }

    int rows = 10;
    int firstLine = 1;
    int firstColumn = 1;
    bool showLineNumbers = true;
    bool showNestings = true;
    bool visible = false;
    DocumentView* shown = nullptr;
    int relayouts = 0;
    int markerRepaints = 0;
    std::vector<std::string> repaints;
    std::vector<int> refreshes;

private:
    RecordingDisplay** shownAs_;
};

/// A document window: its file list, its view window and a count of each refresh.
class RecordingWindow : public FileListOwner {
public:
    void refreshTitle() override { ++titles; }
    void refreshFileListBar() override { ++bars; }
    void markMenusStale() override { ++staleMenus; }
    void currentFileChanged() override { ++fileChanges; }
    std::unique_ptr<DocumentDisplay> createViewWindow() override {
        if (refuseViewWindow)
            return nullptr;
        auto made = std::make_unique<RecordingDisplay>(&display);
        display = made.get();
        return made;
    }

    WindowDocumentView* current() { return files.current(); }

    int titles = 0;
    int bars = 0;
    int staleMenus = 0;
    int fileChanges = 0;
    bool refuseViewWindow = false;
    RecordingDisplay* display = nullptr; // the list's view window while it has one
    WindowFileList files{*this};
};

/// Answers boxes by script and lets a test act in the time slices that a background run gives.
class SlicingUi : public ScriptedUi {
public:
    void yield() override {
        ScriptedUi::yield();
        if (slice)
            slice();
    }
    std::function<void()> slice;
};

/// Runs full passes in the background without a compiler system.
class BackgroundRunner : public DocumentRunner, private CompilerPredefines {
public:
    BackgroundRunner() : previous_(setDocumentRunner(this)) {}
    ~BackgroundRunner() override { setDocumentRunner(previous_); }
    bool run(PROCESSED_DOCUMENT& document, const IncludeContext*) override {
        RunSettings settings;
        settings.processBackgroundInitially = true;
        return runFull(document, settings, *this);
    }

private:
    const char* createDefineString(const char*, const char*) override { return nullptr; }
    void freeDefineString() override {}
    const char* createUndefineString(const char*) override { return nullptr; }
    void freeUndefineString() override {}

    DocumentRunner* previous_;
};

/// After a run lines 1, 4, 8, 9 and 10 are hidden; f's block runs from line 5 to line 7.
inline constexpr const char* kSource = "#if 1\n"      //  1
                                       "int a;\n"     //  2
                                       "int b;\n"     //  3
                                       "#endif\n"     //  4
                                       "void f() {\n" //  5
                                       "  c();\n"     //  6
                                       "}\n"          //  7
                                       "#if 0\n"      //  8
                                       "hidden;\n"    //  9
                                       "#endif\n"     // 10
                                       "int last;\n"; // 11

class LayerTest : public ::testing::Test {
protected:
    /// Opens `name` with `text` into a new view (null on failure).
    Owned<WindowDocumentView> open(const char* text = kSource, const char* name = "a.c") {
        return WindowDocumentView::openDocumentFile(dir.write(name, text), false);
    }
    /// Opens a file into `window`, where it becomes current.
    WindowDocumentView* openIn(RecordingWindow& window, const char* text = kSource, const char* name = "a.c") {
        WindowDocumentView* view = window.files.add(open(text, name));
        EXPECT_NE(view, nullptr);
        return view;
    }
    std::string textOf(DocumentView& view, std::uint32_t line) {
        const char* text = view.document().file()->lineText(line);
        return text ? text : "<none>";
    }
    std::string profileText() { return TempDir::read(dir.file("config/zanola/zanola.ini")); }

    TempDir dir;
    ScopedConfigHome configHome{dir.file("config")};
    SlicingUi ui;
    BackgroundRunner runner;
};

} // namespace znl::testing
