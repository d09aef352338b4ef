// The symbol box: a small borderless popup over the text with the details of the symbol the user
// Ctrl+double-clicked, which can be dragged and goes to the definition from its menu.
#pragma once

#include "viewer/browser/symbol_facts.h"
#include "viewer/browser/symbol_places.h"
#include "viewer/document_layer/document_observer.h"

#include <QWidget>

#include <functional>

namespace znl {

class SymbolDetailsPane;
class ViewWindowBase;

/// Object name "symbolbox"; its menu's actions are named "1000" (Go To Definition), "1001" (Go To
/// Undefinition) and "1002" (Close).
///
/// The box holds a reference to its symbol and keeps the texts it shows, so nothing it shows can
/// go away under it. It closes as soon as the table the symbol came from is replaced or freed (a
/// run, an edit, Free Symbol List, a reload) or the view shows another file, and checks again
/// before it acts.
class SymbolBox : public QWidget, private DocumentObserver {
public:
    using PlaceHandler = std::function<void(QWidget& within, const SymbolPlaceRequest& request)>;

    /// A box child of `view` (so it goes with it) for `symbol` of the table of the document `view`
    /// shows, looked up at top-level line `line`; `goTo` carries out its Go To commands.
    SymbolBox(ViewWindowBase& view, const SYMBOL& symbol, RealLine line, PlaceHandler goTo);

    /// Places the box just above the row at `mouse` (client coordinates of `pane`, whose rows are
    /// `lineHeight` high), below it when there is no room above, inside the pane, and shows it.
    void showAt(QWidget& pane, QPoint mouse, int lineHeight);
    /// Where `showAt` puts a box of `box` size in a pane of `pane` size, in pane coordinates.
    static QPoint placement(QSize box, QSize pane, QPoint mouse, int lineHeight);

    /// Whether the view still shows a document whose table holds the symbol; closes the box when not.
    bool stillValid();
    /// Goes to the definition (or undefinition) and closes.
    void goTo(PositionKind kind);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    /// A thin border, since the box has no frame of its own.
    void paintEvent(QPaintEvent* event) override;

private:
    // DocumentObserver
    void symbolTableReplaced(const VIEWED_DOCUMENT&) override { stillValid(); }
    void activeViewMayHaveChanged() override { stillValid(); }

    void showMenu(QPoint global);

    ViewWindowBase& view_;
    ConstSymbolRef symbol_;
    SymbolFacts facts_;
    PlaceHandler goTo_;
    SymbolDetailsPane* details_;
};

} // namespace znl
