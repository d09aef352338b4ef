// What the document layer asks of the view window that shows a document view, and the view
// refresh notification that reaches every such window.
#pragma once

#include <cstdint>

namespace znl {

class DocumentView;
class VIEWED_DOCUMENT;

/// Bits of the view refresh notification, applied by each view window in the order
/// measure, scroll to start, ranges, repaint text, relayout, repaint all.
enum RefreshFlags : int {
    kRefreshScrollToStart = 1,
    kRefreshMeasure = 2,
    kRefreshRanges = 4,
    kRefreshRelayout = 8,
    kRefreshText = 16,
    kRefreshAll = 32,
    kRefreshEverything = -1,
};

/// Where a file of a document window was scrolled to and which bars it showed, kept while the
/// file is not the window's current one.
struct SavedViewPosition {
    bool valid = false;
    bool showLineNumbers = true;
    bool showNestings = true;
    std::uint32_t firstColumn = 1; ///< from 1
    std::uint32_t firstLine = 1;   ///< from 1, as the document counts lines
};

/// A view window as the document layer drives it. Line numbers are those of the shown document
/// (visible indexes while it leaves its excluded lines out).
class DocumentDisplay {
public:
    virtual ~DocumentDisplay();

    /// Measures the bars again and recomputes the text pane's scroll ranges.
    virtual void relayout() = 0;
    virtual void repaintText() = 0;
    /// All three panes.
    virtual void repaintAll() = 0;
    /// Rows `first` … `last` of all three panes; a `last` of 0 runs to the bottom.
    virtual void repaintRows(std::uint32_t first, std::uint32_t last) = 0;
    /// Rows `first` … `last` of the text pane.
    virtual void repaintTextRows(std::uint32_t first, std::uint32_t last) = 0;
    /// The box around the current line's number.
    virtual void repaintCurrentLineMarker() = 0;
    /// Scrolls `line` into view unless it is in view; with `centre` it lands near the middle.
    virtual void ensureLineVisible(std::uint32_t line, bool centre) = 0;
    /// The line in the top row (from 1).
    virtual std::uint32_t firstVisibleLine() const = 0;
    /// Scrolls so that `line` is the top row, keeping the column.
    virtual void scrollToLine(std::uint32_t line) = 0;

    /// Shows `view` (null: none) at `position` (null or invalid: from the start) and shows the window.
    virtual void showView(DocumentView* view, const SavedViewPosition* position) = 0;
    /// Stores where the shown view stands into `position`.
    virtual void storePosition(SavedViewPosition& position) const = 0;
    /// Stores the position, lets go of the shown view and hides the window.
    virtual void putAway(SavedViewPosition& position) = 0;
    /// The view shown, or null.
    virtual DocumentView* shownView() const = 0;
    /// Applies the bits of a view refresh notification (`RefreshFlags`).
    virtual void refresh(int flags) = 0;
};

/// View windows join the view refresh notification while they exist.
void registerDisplay(DocumentDisplay* display);
void unregisterDisplay(DocumentDisplay* display);

/// The view refresh notification: every registered window but `sender` applies `flags`; with a
/// `document`, only the windows that show a view of it.
void notifyViews(int flags, const VIEWED_DOCUMENT* document = nullptr, const DocumentDisplay* sender = nullptr);

} // namespace znl
