// Keeping a saved frame rectangle on the screen.
#pragma once

#include <QRect>

namespace znl {

/// `saved` moved so that it lies on `screen` where it can (right and bottom edges pulled in first,
/// then left and top), and then cut to the screen.
QRect keepOnScreen(const QRect& saved, const QRect& screen);

} // namespace znl
