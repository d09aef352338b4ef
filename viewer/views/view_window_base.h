// A view window's three panes side by side — line-number bar, nesting bar, text pane — with the
// device they paint on, their layout, the geometry queries, scrolling, keys and mouse.
#pragma once

#include "viewer/views/device_view.h"

#include <QWidget>

#include <cstdint>
#include <memory>

namespace znl {

class LineNumBar;
class NestingBar;
class TextWindow;

/// The base of the program's view windows and of the colour dialog's sample view. Geometry is in
/// pixels of the text pane, lines and columns from 1 as the shown document counts them; they are
/// `int` here and clamped where they reach the document's 16-bit operations.
///
/// The document is read only while this view is its current user: each pane makes it so before
/// it paints, so two views of one document never paint with each other's line counting.
class ViewWindowBase : public QWidget, public DeviceView {
public:
    ViewWindowBase(QWidget* parent, ViewStyle& style);
    ~ViewWindowBase() override;

    /// The display style (not the widget style of `QWidget`).
    using DeviceView::style;

    DeviceContext* acquireDC() override;
    void releaseDC(DeviceContext* dc) override;
    /// Measures, lays the panes out again and repaints them.
    void setDocument(DocumentView* document) override;
    /// A document is shown.
    virtual bool hasDocument() const;
    /// The selection, the blocked colours and the current-line box are shown, and clicks and keys act.
    virtual bool isActiveView() const;
    /// The shown document, made this view's (see the class comment); null without one.
    DocumentView* useDocument() const;
    /// Its line count, 0 without a document.
    int lineCount() const;

    // Mouse handlers of the panes; positions are in the pane's own pixels.
    virtual void lineNumBarDoubleClick(Qt::KeyboardModifiers modifiers, QPoint at);
    virtual void lineNumBarLeftDown(Qt::KeyboardModifiers modifiers, QPoint at);
    virtual void lineNumBarRightDown(Qt::KeyboardModifiers modifiers, QPoint at);
    virtual void textDoubleClick(Qt::KeyboardModifiers modifiers, QPoint at);
    virtual void textLeftDown(Qt::KeyboardModifiers modifiers, QPoint at);
    virtual void textLeftUp(Qt::KeyboardModifiers modifiers, QPoint at);
    virtual void textRightDown(Qt::KeyboardModifiers modifiers, QPoint at);
    virtual void textMouseMove(Qt::MouseButtons buttons, QPoint at);
    virtual void nestingBarDoubleClick(Qt::KeyboardModifiers modifiers, QPoint at);
    virtual void nestingBarLeftDown(Qt::KeyboardModifiers modifiers, QPoint at);
    virtual void nestingBarRightDown(Qt::KeyboardModifiers modifiers, QPoint at);
    /// After the text pane scrolled by these deltas: the bars follow row for row.
    virtual void textScrolled(int columns, int lines);
    /// A navigation key (Qt::Key); whether it was used.
    virtual bool keyNavigation(int key);
    virtual void toggleLineNumbers();
    virtual void toggleNestings();
    void setShowLineNumbers(bool shown);
    void setShowNestings(bool shown);
    bool showLineNumbers() const { return showLineNumbers_; }
    bool showNestings() const { return showNestings_; }
    bool allowEdit() const { return allowEdit_; }

    // Geometry.
    int firstVisibleLine() const;
    /// With `limit`, at most the line count.
    int lastVisibleLine(bool limit) const;
    int firstVisibleColumn() const;
    int lastVisibleColumn() const;
    int lineAt(int y) const;
    int columnAt(int x) const;
    int nestingLevelAt(int x) const;

    // Scrolling.
    void scrollTo(int column, int line);
    void scrollBy(int columns, int lines);
    /// Scrolls `line` into view (as the first or last whole row, or with `centre` near the
    /// middle) unless it is in view.
    void ensureLineVisible(int line, bool centre);
    void ensureColumnsVisible(int from, int to, bool centre);

    // Repaint requests.
    void invalidateCurrentLineMarker();
    /// Whole rows strictly between the lines; on the first and last line from and to the given
    /// columns (below 1: the whole row part).
    void invalidateTextBetween(int line1, int column1, int line2, int column2);
    /// Rows of the line-number bar and of the nesting bar.
    void invalidateBlockRows(int line1, int line2);
    /// Rows `first` … `last` (0: to the bottom) of the panes; the bars only with `bars`.
    void invalidateRows(int first, int last, bool text, bool bars);
    void repaintPanes();
    void recomputeRanges();
    /// Measures the bars again, lays the panes out and recomputes the ranges.
    void relayout();

    TextWindow& textWindow() const { return *text_; }
    LineNumBar& lineNumBar() const { return *numbers_; }
    NestingBar& nestingBar() const { return *nestings_; }
    int lineNumBarWidth() const { return lineNumBarWidth_; }
    int nestingBarWidth() const { return nestingBarWidth_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    /// Places the panes for the current size and bar widths.
    void layoutPanes();

private:
    /// The row of line `line` in pixels from the top, or -1 when it is not in view.
    int rowTop(int line) const;
    /// The selected block's lines after a nesting-bar Shift+click become the selection.
    void selectBlockLines();

    TextWindow* text_;
    LineNumBar* numbers_;
    NestingBar* nestings_;
    bool showNestings_;
    int nestingBarWidth_ = 0;
    bool showLineNumbers_;
    int lineNumBarWidth_;
    bool allowEdit_;
    bool capturing_ = false;
};

} // namespace znl
