// A document window with a real view window on real files: its file list, the one run of the
// document layer, and reading the view's pixels back.
#pragma once

#include "document/library_predefines.h"
#include "preprocess/run.h"
#include "preprocess/run_questions.h"
#include "settings/profile.h"
#include "tests/support/config_home.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/document_layer/window_file_list.h"
#include "viewer/views/line_num_bar.h"
#include "viewer/views/nesting_bar.h"
#include "viewer/views/text_window.h"
#include "viewer/views/view_style.h"
#include "viewer/views/view_window.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>

namespace znl::testing {

/// A document window as the frame will make one: a widget owning its one view window.
class TestDocumentWindow : public QWidget, public FileListOwner {
public:
    TestDocumentWindow() { resize(640, 400); }
    ~TestDocumentWindow() override { files.reset(); }

    void refreshTitle() override {}
    void refreshFileListBar() override {}
    void markMenusStale() override {}
    void currentFileChanged() override {}
    std::unique_ptr<DocumentDisplay> createViewWindow() override {
        auto made = std::make_unique<ViewWindow>(this);
        made->setGeometry(rect());
        view = made.get();
        return made;
    }

    QPointer<ViewWindow> view; // the list's view window while it has one
    std::unique_ptr<WindowFileList> files = std::make_unique<WindowFileList>(*this);
};

/// Answers boxes by script and lets a test act in the time slices of a background run.
class SlicingUi : public ScriptedUi {
public:
    void yield() override {
        ScriptedUi::yield();
        if (slice)
            slice();
    }
    std::function<void()> slice;
};

/// Full runs in the foreground (or in the background, see `background`) with a few of GCC's predefined macros, going on past every
/// directive the classic evaluator cannot read (a system header has many).
class ForegroundRunner : public DocumentRunner, private CompilerPredefines, private RunQuestions {
public:
    ForegroundRunner() : previous_(setDocumentRunner(this)) {}
    ~ForegroundRunner() override { setDocumentRunner(previous_); }
    bool run(PROCESSED_DOCUMENT& document, const IncludeContext*) override {
        settings.processBackgroundInitially = background;
        return runFull(document, settings, *this, *this);
    }
    RunSettings settings;
    bool background = false;
    int questions = 0;

private:
    const char* createDefineString(const char*, const char*) override {
        return "__GNUC__=12;__GNUC_MINOR__=2;__x86_64__=1;__linux__=1;__STDC__=1;__STDC_VERSION__=201710L";
    }
    void freeDefineString() override {}
    const char* createUndefineString(const char*) override { return nullptr; }
    void freeUndefineString() override {}

    bool ignoreDirectiveError(const LinePlace&, PreprocessError, const char*) override { return ++questions; }
    EvaluationAnswer notEvaluable(const LinePlace&, const char*) override {
        ++questions;
        return EvaluationAnswer::False;
    }
    void directiveRefused(const LinePlace&, PreprocessError) override { ++questions; }
    bool ignoreUnmatchedBrace(UnmatchedBrace, std::uint32_t, const char*) override { return ++questions; }
    bool ignoreIncludesTooDeep(unsigned, const char*) override { return ++questions; }
    bool ignoreIncludeNotLoaded(const char*) override { return ++questions; }
    void unfinishedLogicalLine(const char*) override { ++questions; }
    void workingDirectoryExpanded(const std::string&) override {}
    void includeDirectoryRefused(std::string_view) override { ++questions; }
    void noValidIncludeDirectory() override { ++questions; }
    void noPreincludeFileName() override { ++questions; }
    void defineStringMalformed(DefineStringSource) override { ++questions; }
    void result(int, const std::string&) override {}
    void outOfMemory() override { ++questions; }

    DocumentRunner* previous_;
};

/// Whether some pixel of `image` in `area` (logical pixels of the grabbed widget) shows `color`
/// drawn over white at 60 % coverage or more, as antialiased text leaves it.
inline bool shows(const QImage& image, const QRect& area, const QColor& color) {
    const qreal ratio = image.devicePixelRatio();
    const QRect physical(QPoint(int(area.left() * ratio), int(area.top() * ratio)), area.size() * ratio);
    const int target[] = {color.red(), color.green(), color.blue()};
    int strongest = 0;
    for (int k = 1; k < 3; ++k)
        if (std::abs(255 - target[k]) > std::abs(255 - target[strongest]))
            strongest = k;
    for (int y = std::max(0, physical.top()); y <= std::min(image.height() - 1, physical.bottom()); ++y)
        for (int x = std::max(0, physical.left()); x <= std::min(image.width() - 1, physical.right()); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int value[] = {pixel.red(), pixel.green(), pixel.blue()};
            const double coverage = double(255 - value[strongest]) / (255 - target[strongest]);
            if (coverage < 0.6 || coverage > 1.05)
                continue;
            bool near = true;
            for (int k = 0; k < 3; ++k)
                near = near && std::abs(value[k] - (255 * (1 - coverage) + target[k] * coverage)) <= 24;
            if (near)
                return true;
        }
    return false;
}

class ViewWindowTest : public ::testing::Test {
protected:
    /// Opens `text` as `name` in the document window, shown at `size` pixels.
    WindowDocumentView* show(const char* text, const char* name = "a.c", QSize size = {640, 400}) {
        window.resize(size);
        WindowDocumentView* file =
            window.files->add(WindowDocumentView::openDocumentFile(dir.write(name, text), false));
        EXPECT_NE(file, nullptr);
        window.view->resize(size);
        window.show();
        return file;
    }
    ViewWindow& view() { return *window.view; }
    TextWindow& pane() { return view().textWindow(); }
    /// The text pane as the screen shows it, in physical pixels.
    QImage grabText() { return pane().viewport()->grab().toImage(); }
    QImage grabNumbers() { return static_cast<QWidget&>(view().lineNumBar()).grab().toImage(); }
    QImage grabNestings() { return static_cast<QWidget&>(view().nestingBar()).grab().toImage(); }
    QColor styleColor(ViewStyle::Color which) { return view().style().qcolor(which); }

    /// Stores colours that no blend of another one with white can pass for, so that every state
    /// can be told by the pixels it leaves; they reach the views when these measure.
    static void storeDistinctColours(bool backgrounds = false) {
        using C = ViewStyle::Color;
        ViewStyle colours;
        const struct {
            C which;
            ColorRef value;
        } table[] = {
            {C::NormalText, rgb(0, 0, 255)},          {C::HiddenText, rgb(0, 160, 0)},
            {C::CommentText, rgb(255, 0, 255)},       {C::SpecialText, rgb(255, 0, 0)},
            {C::BlockedNormalText, rgb(0, 160, 160)}, {C::BlockedHiddenText, rgb(128, 128, 0)},
            {C::BlockedCommentText, rgb(255, 128, 0)}, {C::NormalLineNumber, rgb(96, 0, 160)},
            {C::HiddenLineNumber, rgb(160, 96, 0)},   {C::BlockedNormalLineNumber, rgb(0, 96, 0)},
            {C::BlockedHiddenLineNumber, rgb(0, 0, 96)}, {C::HiddenBackground, rgb(255, 255, 160)},
        };
        for (const auto& entry : table)
            colours.setColor(entry.which, entry.value);
        colours.setUseBackgroundColors(backgrounds);
        ASSERT_TRUE(colours.saveColors(profile()));
    }

    /// The text pane's cell of `line` and `column` (from 1) in the pane's pixels.
    QRect cell(int line, int column) {
        const int width = view().charWidthPixels(), height = view().lineHeightPixels();
        return {(column - view().firstVisibleColumn()) * width, (line - static_cast<int>(view().firstVisibleLine())) * height, width,
                height};
    }
    /// A line-number bar row (its whole width) in the bar's pixels.
    QRect numberRow(int line) {
        const int height = view().lineHeightPixels();
        return {0, (line - static_cast<int>(view().firstVisibleLine())) * height, view().lineNumBarWidth(), height};
    }

    TempDir dir;
    ScopedConfigHome configHome{dir.file("config")};
    SlicingUi ui;
    ForegroundRunner runner;
    TestDocumentWindow window;
};

} // namespace znl::testing
