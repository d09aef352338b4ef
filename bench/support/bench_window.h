// A document window with nothing around its view window, for the benchmarks that time views.
#pragma once

#include "viewer/document_layer/window_file_list.h"
#include "viewer/views/view_window.h"

#include <QWidget>

#include <memory>

namespace znl {

class BenchWindow : public QWidget, public FileListOwner {
public:
    void refreshTitle() override {}
    void refreshFileListBar() override {}
    void markMenusStale() override {}
    void currentFileChanged() override {}
    std::unique_ptr<DocumentDisplay> createViewWindow() override {
        auto made = std::make_unique<ViewWindow>(this);
        view = made.get();
        return made;
    }
    ViewWindow* view = nullptr;
    std::unique_ptr<WindowFileList> files = std::make_unique<WindowFileList>(*this);
};

} // namespace znl
