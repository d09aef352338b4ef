// Shifting and clipping the saved frame rectangle.
#include "viewer/shell/frame_geometry.h"

namespace znl {

// Pulls right in before left and bottom before top, so an oversized rectangle keeps its top left
// corner; on a screen from 0 to 999, x 900 with width 300 becomes x 700.
QRect keepOnScreen(const QRect& saved, const QRect& screen) {
    QRect rect = saved;
    if (rect.right() > screen.right())
        rect.moveRight(screen.right());
    if (rect.left() < screen.left())
        rect.moveLeft(screen.left());
    if (rect.bottom() > screen.bottom())
        rect.moveBottom(screen.bottom());
    if (rect.top() < screen.top())
        rect.moveTop(screen.top());
    return rect.intersected(screen);
}

} // namespace znl
