// A view window stand-in for document window tests: it shows nothing but keeps what it was given.
#pragma once

#include "viewer/document_layer/document_display.h"

#include <QWidget>

namespace znl::testing {

// Stands in for a view window by remembering the view it was given and ignoring layout, painting
// and scrolling. It registers itself as a display when built and unregisters when destroyed.
// showView and putAway set and clear the remembered view together with the widget's visibility,
// and shownView reports it.
class StandInDisplay : public QWidget, public DocumentDisplay {
public:
    explicit StandInDisplay(QWidget* parent) : QWidget(parent) {
        setObjectName("Zanola::ViewWindow");
        registerDisplay(this);
    }
    ~StandInDisplay() override { unregisterDisplay(this); }

    void relayout() override {}
    void repaintText() override {}
    void repaintAll() override {}
    void repaintRows(std::uint16_t, std::uint16_t) override {}
    void repaintTextRows(std::uint16_t, std::uint16_t) override {}
    void repaintCurrentLineMarker() override {}
    void ensureLineVisible(std::uint16_t, bool) override {}
    // Fixed at 1, since scrollToLine moves nothing.
    std::uint16_t firstVisibleLine() const override { return 1; }
    void scrollToLine(std::uint16_t) override {}
    void showView(DocumentView* view, const SavedViewPosition*) override {
        view_ = view;
        show();
    }
    // Sets only the valid flag; the other fields stay as the caller left them.
    void storePosition(SavedViewPosition& position) const override { position.valid = true; }
    void putAway(SavedViewPosition& position) override {
        storePosition(position);
        view_ = nullptr;
        hide();
    }
    DocumentView* shownView() const override { return view_; }
    void refresh(int) override {}

private:
    DocumentView* view_ = nullptr;
};

} // namespace znl::testing
