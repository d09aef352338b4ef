// Painting a colour swatch: the frame of the selected one, then the colour inset by 2 pixels.
#include "viewer/views/colour_swatch.h"

#include "viewer/views/view_style.h"

#include <QPainter>

namespace znl {

ColourSwatch::ColourSwatch(const char* number, ColorRef colour, QWidget* parent)
    : QAbstractButton(parent), colour_(colour) {
    setObjectName(QString::fromLatin1(number));
    setFocusPolicy(Qt::TabFocus);
}

void ColourSwatch::setColour(ColorRef colour) {
    colour_ = colour;
    update();
}

void ColourSwatch::setSelected(bool selected) {
    selected_ = selected;
    update();
}

void ColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (selected_) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.fillRect(rect().adjusted(2, 2, -2, -2), toQColor(colour_));
}

} // namespace znl
