// The text pane of a view window: the document's lines in cells of the style font, scrolled in
// whole cells.
#pragma once

#include <QAbstractScrollArea>

namespace znl {

class ViewWindowBase;

/// Owns no document state: mouse input and every scroll go to the parent view window. The
/// scroller's positions and ranges are 0-based counts of columns and display lines, in `int`, so
/// that 65,535 lines and lines wider than 32,767 pixels scroll like small ones.
class TextWindow : public QAbstractScrollArea {
public:
    explicit TextWindow(ViewWindowBase& view);

    /// Ranges from the document's line count and widest line and the client size.
    void recomputeRanges();
    /// To 1-based column and line; 0 keeps that coordinate; clamped to the ranges.
    void scrollTo(int column, int line);
    /// A result below 1 becomes 1.
    void scrollBy(int columns, int lines);

    int firstColumn() const { return firstColumn_; }
    int firstLine() const { return firstLine_; }
    int columnRange() const { return columnRange_; }
    int lineRange() const { return lineRange_; }
    /// Whole columns and lines of the client area.
    int pageColumns() const;
    int pageLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Takes the scroll bars' positions: moves the pixels, repaints the strip laid bare and
    /// reports the move to the view window.
    void followBars();

    ViewWindowBase& view_;
    int firstColumn_ = 0;
    int firstLine_ = 0;
    int columnRange_ = 0;
    int lineRange_ = 0;
};

} // namespace znl
