// The view window of a document window: the active view, the view refresh notification, the
// font command, context menus and symbol look-up.
#pragma once

#include "viewer/document_layer/document_display.h"
#include "viewer/views/shared_view_style.h"
#include "viewer/views/view_window_base.h"

#include <functional>

namespace znl {

struct SYMBOL;

inline constexpr const char* kNotFixedPitchNote = "The selected font is not a fixed pitch font.";

/// What a document window makes its one view window with. It joins the view refresh notification
/// (viewer/document_layer/document_display.h) for its lifetime and paints with the shared style.
class ViewWindow : private SharedViewStyle, public ViewWindowBase, public DocumentDisplay {
public:
    /// The view belongs to `documentWindow`, whose child it is.
    explicit ViewWindow(QWidget* documentWindow);
    ~ViewWindow() override;

    /// Not while the document window is minimised.
    bool hasDocument() const override;
    /// Only in the active document window (see `setActiveQuery`).
    bool isActiveView() const override;
    /// How the frame tells whether this view's document window is the active one; without a
    /// query every view counts as active.
    void setActiveQuery(std::function<bool()> query) { activeQuery_ = std::move(query); }

    void lineNumBarRightDown(Qt::KeyboardModifiers modifiers, QPoint at) override;
    void textRightDown(Qt::KeyboardModifiers modifiers, QPoint at) override;
    void nestingBarRightDown(Qt::KeyboardModifiers modifiers, QPoint at) override;
    /// Selects the word; with Ctrl also looks it up in the symbol table (beeps when unknown).
    void textDoubleClick(Qt::KeyboardModifiers modifiers, QPoint at) override;
    /// Also stores the choice as the default and marks the menus stale.
    void toggleLineNumbers() override;
    void toggleNestings() override;

    /// Also keeps the fixed font a first run measured as the stored font, so that printing and
    /// later runs use the same face.
    void measure() override;
    /// The font command: the font dialog from the stored font; on OK the font is stored, a
    /// proportional one noted, and every view re-measured.
    void chooseFont();

    // What the document layer asks of the view window.
    void relayout() override { ViewWindowBase::relayout(); }
    void repaintText() override;
    void repaintAll() override { repaintPanes(); }
    void repaintRows(std::uint32_t first, std::uint32_t last) override { invalidateRows(first, last, true, true); }
    void repaintTextRows(std::uint32_t first, std::uint32_t last) override { invalidateRows(first, last, true, false); }
    void repaintCurrentLineMarker() override { invalidateCurrentLineMarker(); }
    using ViewWindowBase::ensureLineVisible;
    void ensureLineVisible(std::uint32_t line, bool centre) override { ViewWindowBase::ensureLineVisible(static_cast<int>(line), centre); }
    std::uint32_t firstVisibleLine() const override;
    void scrollToLine(std::uint32_t line) override { scrollTo(0, line); }
    void showView(DocumentView* view, const SavedViewPosition* position) override;
    void storePosition(SavedViewPosition& position) const override;
    void putAway(SavedViewPosition& position) override;
    DocumentView* shownView() const override { return document(); }
    void refresh(int flags) override;

    /// Opens the symbol box of a found symbol at `screenPoint`; the browser installs it.
    using SymbolBoxOpener = std::function<void(ViewWindow& view, const SYMBOL& symbol, QPoint screenPoint)>;
    static void setSymbolBoxOpener(SymbolBoxOpener opener);

private:
    void showContextMenu(QWidget& pane, QPoint at);

    QWidget* documentWindow_;
    std::function<bool()> activeQuery_;
};

} // namespace znl
