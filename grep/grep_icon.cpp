// Drawing "GrepIcon" at the sizes a window manager asks for.
#include "grep/grep_icon.h"

#include <QPainter>
#include <QPixmap>

namespace znl::grep {

namespace {
QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    // The page with its lines of text.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(3.5, 1.5, 19, 25));
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    for (int y = 6; y <= 22; y += 4)
        painter.drawLine(QPointF(7, y), QPointF(y == 14 ? 13 : 19, y));
    // The glass over it.
    painter.setPen(QPen(QColor(128, 64, 0), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(23, 23), QPointF(29, 29));
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(160, 200, 255, 160));
    painter.drawEllipse(QPointF(18, 18), 7, 7);
    return pixmap;
}
} // namespace

QIcon grepIcon() {
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace znl::grep
