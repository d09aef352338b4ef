// The bar left of the text pane with the line numbers and the box around the current one.
#pragma once

#include <QWidget>

namespace znl {

class ViewWindowBase;

/// Keeps nothing of its own: width, place and rows come from its view window.
class LineNumBar : public QWidget {
public:
    explicit LineNumBar(ViewWindowBase& view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ViewWindowBase& view_;
};

} // namespace znl
