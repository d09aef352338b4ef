// The bar between the line numbers and the text with one outline per nesting level of blocks.
#pragma once

#include <QWidget>

namespace znl {

class ViewWindowBase;

/// Keeps nothing of its own: width, place and rows come from its view window.
class NestingBar : public QWidget {
public:
    explicit NestingBar(ViewWindowBase& view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ViewWindowBase& view_;
};

} // namespace znl
