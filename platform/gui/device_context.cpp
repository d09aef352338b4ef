// The drawing surface of views and printed pages over QPainter, with the mapping done here.
#include "platform/gui/device_context.h"

#include <QBrush>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace znl {

namespace {

/// floor(value + 0.5): the rounding of every conversion, the same for both signs.
int roundHalfUp(double value) { return static_cast<int>(std::floor(value + 0.5)); }

// Extents are divisors in both directions: window extents on the way to the device, viewport
// extents on the way back. A zero would break one of them, so it becomes 1.
int nonZero(int extent) { return extent == 0 ? 1 : extent; }

/// Thin lines and hatches are as heavy on paper as on a 96-dpi screen would be too faint at
/// printer resolution: a pen never gets thinner than 1/144 inch, one pixel on a screen.
int hairlinePixels(int pixelsPerInch) { return std::max(1, pixelsPerInch / 144); }

/// The tile of the diagonal-cross hatch: lines one hairline wide every 1/12 inch (eight pixels on
/// a screen, as the hatch brushes of screen drivers have).
QImage hatchTile(const QColor& color, int pixelsPerInch, qreal ratio) {
    // At 96 dpi this gives 96 / 12 = 8 pixels and at 600 dpi 50; the tile is then enlarged by the
    // pixel ratio, so a ratio of 2 turns 8 into 16 physical pixels.
    const int step = std::max(8, pixelsPerInch / 12);
    const int size = roundHalfUp(step * ratio);
    const int width = std::max(1, roundHalfUp(hairlinePixels(pixelsPerInch) * ratio));
    QImage tile(size, size, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    const QRgb ink = color.rgb();
    // The first test draws one diagonal, the second the other. The remainder wraps lines wider
    // than one pixel around the tile's edges, so that repeated tiles join. x - y can fall to 1 -
    // size, and adding size keeps the dividend positive.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x + y) % size < width || (x - y + size) % size < width)
                tile.setPixel(x, y, ink);
    // Marks the enlarged tile as high-resolution, so it covers its size divided by the ratio when
    // painted.
    tile.setDevicePixelRatio(ratio);
    return tile;
}

} // namespace

// Without antialiasing, fills and lines cover whole pixels and adjacent areas meet without blended
// seams. The painter's own text background stays off because drawText fills it itself.
DeviceContext::DeviceContext(QPainter& painter) : painter_(&painter), device_(painter.device()) {
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setBackgroundMode(Qt::TransparentMode);
}

// A context without a painter converts coordinates and measures text; the drawing methods check
// for the null painter and paint nothing.
DeviceContext::DeviceContext(const QPaintDevice& device) : device_(&device) {}

DeviceContext::~DeviceContext() = default;

int DeviceContext::pixelsPerInchX() const { return device_->logicalDpiX(); }
int DeviceContext::pixelsPerInchY() const { return device_->logicalDpiY(); }

int DeviceContext::deviceWidth() const {
    // A QImage reports its physical size; everything here is in the device's own pixels.
    return roundHalfUp(device_->width() / device_->devicePixelRatio());
}

int DeviceContext::deviceHeight() const {
    return roundHalfUp(device_->height() / device_->devicePixelRatio());
}

// ---- Mapping ----

void DeviceContext::setMapping(int windowX, int windowY, int viewportX, int viewportY) {
    // deviceFont scales height and width by these extents, so a new mapping calls for a new font
    // even when the request stays the same.
    state_.windowExtX = nonZero(windowX);
    state_.windowExtY = nonZero(windowY);
    state_.viewportExtX = nonZero(viewportX);
    state_.viewportExtY = nonZero(viewportY);
    fontChanged();
}

void DeviceContext::setIdentityMapping() {
    setMapping(1, 1, 1, 1);
    setWindowOrigin(0, 0);
    setViewportOrigin(0, 0);
}

// Origins only shift coordinates and take no part in the font's size, so moving one leaves the
// cached font valid.
void DeviceContext::setWindowOrigin(int x, int y) {
    state_.windowOrgX = x;
    state_.windowOrgY = y;
}

void DeviceContext::setViewportOrigin(int x, int y) {
    state_.viewportOrgX = x;
    state_.viewportOrgY = y;
}

// Subtract the window origin, scale, round, then add the viewport origin. With a window extent of
// 1440 and a viewport extent of 96, logical 100 becomes 100 * 96 / 1440 = 6.67, hence pixel 7. The
// product is formed in double, so large coordinates do not overflow an int.
int DeviceContext::toDeviceX(int logical) const {
    return state_.viewportOrgX + roundHalfUp(static_cast<double>(logical - state_.windowOrgX) *
                                             state_.viewportExtX / state_.windowExtX);
}

int DeviceContext::toDeviceY(int logical) const {
    return state_.viewportOrgY + roundHalfUp(static_cast<double>(logical - state_.windowOrgY) *
                                             state_.viewportExtY / state_.windowExtY);
}

// The inverse scaling, rounded on its own, so a round trip need not return the starting value:
// with the extents 1440 and 96, pixel 7 gives 105, although logical 100 also maps to pixel 7.
int DeviceContext::toLogicalX(int device) const {
    return state_.windowOrgX + roundHalfUp(static_cast<double>(device - state_.viewportOrgX) *
                                           state_.windowExtX / state_.viewportExtX);
}

int DeviceContext::toLogicalY(int device) const {
    return state_.windowOrgY + roundHalfUp(static_cast<double>(device - state_.viewportOrgY) *
                                           state_.windowExtY / state_.viewportExtY);
}

// The edges are converted, not the size, so rectangles that share a logical edge share a device
// edge too, with neither gap nor overlap. Right and bottom are exclusive. Minimum and absolute
// difference keep the result upright when an extent is negative and the axis runs the other way.
QRect DeviceContext::deviceRect(int left, int top, int right, int bottom) const {
    const int x0 = toDeviceX(left), x1 = toDeviceX(right);
    const int y0 = toDeviceY(top), y1 = toDeviceY(bottom);
    return QRect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

// ---- Saved states ----

int DeviceContext::save() {
    // The id is the depth after the push, so the first saved state has id 1.
    saved_.push_back(state_);
    return static_cast<int>(saved_.size());
}

// -1 means the latest save; on an empty stack it turns into 0 and is refused. Restoring an older
// id also discards the saves made after it: with three saved, restore(2) brings back the second
// and leaves one.
bool DeviceContext::restore(int id) {
    if (id == -1)
        id = static_cast<int>(saved_.size());
    if (id < 1 || id > static_cast<int>(saved_.size()))
        return false;
    state_ = saved_[static_cast<std::size_t>(id - 1)];
    saved_.resize(static_cast<std::size_t>(id - 1));
    fontChanged();
    return true;
}

// ---- Objects and attributes ----

FontRequest DeviceContext::selectFont(const FontRequest& font) {
    FontRequest previous = std::move(state_.font);
    state_.font = font;
    fontChanged();
    return previous;
}

// These setters return the former value so that a caller can select it back afterwards. None of
// them affects the font, so the cached one stays.
Pen DeviceContext::selectPen(const Pen& pen) { return std::exchange(state_.pen, pen); }
Brush DeviceContext::selectBrush(const Brush& brush) { return std::exchange(state_.brush, brush); }
QColor DeviceContext::setTextColor(const QColor& color) { return std::exchange(state_.textColor, color); }

QColor DeviceContext::setBackgroundColor(const QColor& color) {
    return std::exchange(state_.backgroundColor, color);
}

BackgroundMode DeviceContext::setBackgroundMode(BackgroundMode mode) {
    return std::exchange(state_.backgroundMode, mode);
}

// The font is built in steps whose order matters, since the later ones measure what the earlier
// ones produced: weight and slant, then height, then width, then letter spacing. The result is
// kept until the cache is marked invalid.
QFont DeviceContext::deviceFont() const {
    if (cachedFontValid_)
        return cachedFont_;
    const FontRequest& request = state_.font;
    // A base font keeps its own family, and its own weight unless the request gives a positive
    // one. Its slant is replaced by the request's in either case.
    QFont font = request.useBaseFont ? request.baseFont : QFont();
    if (!request.useBaseFont) {
        if (!request.face.isEmpty())
            font.setFamily(request.face);
        font.setWeight(QFont::Normal);
    }
    if (request.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(request.weight, 1, 1000)));
    font.setItalic(request.italic);
    // Zero keeps the size the font already has. A negative height is the em size itself, a
    // positive one the height of the whole cell.
    if (request.height != 0) {
        const int pixels = std::max(
            1, roundHalfUp(std::abs(static_cast<double>(request.height) * state_.viewportExtY /
                                    state_.windowExtY)));
        font.setPixelSize(pixels);
        if (request.height > 0) {
            // A cell height: shrink the em until ascent + descent is the height asked for.
            const qreal cell = QFontMetricsF(font, device_).height();
            // If an em of 20 pixels yields a cell of 25, the em becomes 20 * 20 / 25 = 16, which
            // brings the cell to about 20.
            if (cell > 0)
                font.setPixelSize(std::max(1, roundHalfUp(pixels * pixels / cell)));
        }
    }
    if (request.width != 0) {
        // The stretch is a percentage of the natural average width: 6 pixels wanted against a
        // natural 8 gives 75. It is measured after the height is set, because the natural width
        // depends on it.
        const double wanted = std::abs(static_cast<double>(request.width) * state_.viewportExtX /
                                       state_.windowExtX);
        const qreal natural = QFontMetricsF(font, device_).averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(roundHalfUp(100 * wanted / natural), 1, 4000));
    }
    // Screen fonts advance by whole pixels, so that a run of a fixed-pitch font stays on the grid
    // of its cells however long it is; a fractional advance would drift a pixel every few cells.
    const QFontMetricsF exact(font, device_);
    // Equal advances of a wide and a narrow letter identify a fixed-pitch font; proportional fonts
    // are left as they are. An advance of 7.2 is to become 7, which takes a spacing of -0.2.
    const qreal advance = exact.horizontalAdvance(QLatin1Char('W'));
    const qreal wanted = std::round(advance);
    if (advance > 0 && advance == exact.horizontalAdvance(QLatin1Char('i')) && wanted != advance) {
        // Qt scales the spacing by the device's resolution against the screen's; measure the
        // effect once and correct for it.
        font.setLetterSpacing(QFont::AbsoluteSpacing, wanted - advance);
        // (The one-character overload leaves the spacing out.)
        const qreal spaced = QFontMetricsF(font, device_).horizontalAdvance(QStringLiteral("W"));
        // The requested spacing is scaled by wanted effect over measured effect. If -0.2 shortened
        // the advance by only 0.1, the new spacing is 0.04 / -0.1 = -0.4. The first condition
        // prevents a division by zero when the spacing had no effect at all.
        if (spaced != advance && std::abs(spaced - wanted) > 1e-3)
            font.setLetterSpacing(QFont::AbsoluteSpacing, (wanted - advance) * (wanted - advance) / (spaced - advance));
    }
    cachedFont_ = font;
    cachedFontValid_ = true;
    return font;
}

// ---- Text ----

void DeviceContext::drawText(int x, int y, const QString& text, TextAlign align) {
    if (!painter_ || text.isEmpty())
        return;
    // Layout is done in device pixels: the anchor is converted once, and the measured width then
    // serves both right alignment and the background.
    const QFont font = deviceFont();
    const QFontMetrics metrics(font, device_);
    const int width = metrics.horizontalAdvance(text);
    int left = toDeviceX(x);
    if (align == TextAlign::Right)
        left -= width;
    // y names the top of the text cell, while Qt draws from the baseline, hence the ascent added
    // below.
    const int top = toDeviceY(y);
    // The background has to go down before the text, or it would cover it.
    if (state_.backgroundMode == BackgroundMode::Opaque)
        fillDeviceRect(QRect(left, top, width, metrics.height()), state_.backgroundColor);
    painter_->setFont(font);
    painter_->setPen(state_.textColor);
    painter_->drawText(QPoint(left, top + metrics.ascent()), text);
}

// The font is measured in device pixels and the results are scaled back to logical units by the
// inverse of the mapping. Absolute values keep them positive when an axis is flipped. Each value
// is rounded separately, so ascent plus descent can differ from height by one.
TextMetrics DeviceContext::textMetrics() const {
    const QFont font = deviceFont();
    const QFontMetrics metrics(font, device_);
    const auto y = [this](int pixels) {
        return std::abs(roundHalfUp(static_cast<double>(pixels) * state_.windowExtY / state_.viewportExtY));
    };
    const auto x = [this](int pixels) {
        return std::abs(roundHalfUp(static_cast<double>(pixels) * state_.windowExtX / state_.viewportExtX));
    };
    const int em = QFontInfo(font).pixelSize();
    TextMetrics result;
    result.height = y(metrics.height());
    result.ascent = y(metrics.ascent());
    result.descent = y(metrics.descent());
    // The part of the cell beyond the em, held at zero for fonts whose cell is smaller than their
    // em.
    result.internalLeading = y(std::max(0, metrics.height() - em));
    result.externalLeading = y(metrics.leading());
    result.averageCharWidth = x(metrics.averageCharWidth());
    result.maxCharWidth = x(metrics.maxWidth());
    return result;
}

QSize DeviceContext::textExtent(const QString& text) const {
    const QFontMetrics metrics(deviceFont(), device_);
    // The whole run is measured and rounded once, so the extents of its pieces need not add up to
    // this width.
    const double width = static_cast<double>(metrics.horizontalAdvance(text)) * state_.windowExtX /
                         state_.viewportExtX;
    const double height = static_cast<double>(metrics.height()) * state_.windowExtY / state_.viewportExtY;
    return QSize(std::abs(roundHalfUp(width)), std::abs(roundHalfUp(height)));
}

// ---- Lines and areas ----

void DeviceContext::moveTo(int x, int y) { state_.position = QPoint(x, y); }

// A width of zero or less counts as one logical unit. The horizontal scale applies to lines of
// every direction, and the hairline sets the lower bound: at 600 dpi no pen is thinner than 600 /
// 144 = 4 pixels.
int DeviceContext::penPixels() const {
    const double logical = std::max(1, state_.pen.width);
    const int mapped = std::abs(roundHalfUp(logical * state_.viewportExtX / state_.windowExtX));
    return std::max(mapped, hairlinePixels(pixelsPerInchX()));
}

void DeviceContext::lineTo(int x, int y) {
    const QPoint from = toDevice(state_.position.x(), state_.position.y());
    const QPoint to = toDevice(x, y);
    // The position moves on even when nothing is painted, so the next segment starts at the right
    // place.
    state_.position = QPoint(x, y);
    if (!painter_ || from == to)
        return;
    const int width = penPixels();
    // The pen is centred on the line; the first pixel is drawn and the last one is not.
    const int offset = width / 2;
    // Horizontal and vertical lines are filled as rectangles, which fixes their pixels exactly.
    // Drawn leftwards from 10 to 4, the line starts at 4 + 1 and is 6 wide: pixels 5 to 10, with
    // the first included and the end left out.
    if (from.y() == to.y()) {
        const int left = from.x() < to.x() ? from.x() : to.x() + 1;
        fillDeviceRect(QRect(left, from.y() - offset, std::abs(to.x() - from.x()), width),
                       state_.pen.color);
    } else if (from.x() == to.x()) {
        const int top = from.y() < to.y() ? from.y() : to.y() + 1;
        fillDeviceRect(QRect(from.x() - offset, top, width, std::abs(to.y() - from.y())),
                       state_.pen.color);
    } else {
        // Flat caps keep a wide slanted line from reaching beyond its end points.
        QPen pen(state_.pen.color, width);
        pen.setCapStyle(Qt::FlatCap);
        painter_->setPen(pen);
        painter_->drawLine(from, to);
    }
}

// Callers such as fillBackground and frameRect's edges rely on the checks made here for a missing
// painter or an empty area.
void DeviceContext::fillDeviceRect(const QRect& rect, const QColor& color) {
    if (painter_ && !rect.isEmpty())
        painter_->fillRect(rect, color);
}

void DeviceContext::fillDeviceHatch(const QRect& rect, const QColor& color) {
    const qreal ratio = device_->devicePixelRatio();
    const int pixelsPerInch = pixelsPerInchX();
    // The tile depends on colour, resolution and pixel ratio, and is rebuilt only when one of them
    // differs from the last hatch.
    if (hatchTile_.isNull() || hatchColor_ != color || hatchPixelsPerInch_ != pixelsPerInch ||
        hatchRatio_ != ratio) {
        hatchTile_ = hatchTile(color, pixelsPerInch, ratio);
        hatchColor_ = color;
        hatchPixelsPerInch_ = pixelsPerInch;
        hatchRatio_ = ratio;
    }
    // The pattern is anchored at the device's origin, so the hatch of adjacent rows joins up.
    painter_->setBrushOrigin(0, 0);
    painter_->fillRect(rect, QBrush(hatchTile_));
}

void DeviceContext::fillRect(int left, int top, int right, int bottom, const Brush& brush) {
    if (!painter_)
        return;
    const QRect rect = deviceRect(left, top, right, bottom);
    if (rect.isEmpty())
        return;
    if (brush.style == Brush::Style::Solid) {
        fillDeviceRect(rect, brush.color);
        return;
    }
    // The tile is transparent between its lines, so in opaque mode the background colour has to be
    // laid under it first; otherwise what was there shows through.
    if (state_.backgroundMode == BackgroundMode::Opaque)
        fillDeviceRect(rect, state_.backgroundColor);
    fillDeviceHatch(rect, brush.color);
}

// Fills with the background colour whatever the background mode is.
void DeviceContext::fillBackground(int left, int top, int right, int bottom) {
    fillDeviceRect(deviceRect(left, top, right, bottom), state_.backgroundColor);
}

void DeviceContext::invertRect(int left, int top, int right, int bottom) {
    const QRect rect = deviceRect(left, top, right, bottom);
    if (!painter_ || rect.isEmpty())
        return;
    // White minus the pixel keeps the pixel opaque, which an exclusive or of all four channels
    // would not.
    const QPainter::CompositionMode previous = painter_->compositionMode();
    // The difference from white turns a channel value of 200 into 55, and a second inversion
    // brings back 200. The painter is shared with the other drawing methods, so its former mode is
    // restored afterwards.
    painter_->setCompositionMode(QPainter::CompositionMode_Difference);
    painter_->fillRect(rect, Qt::white);
    painter_->setCompositionMode(previous);
}

void DeviceContext::frameRect(int left, int top, int right, int bottom, const Brush& brush) {
    const QRect rect = deviceRect(left, top, right, bottom);
    if (!painter_ || rect.isEmpty())
        return;
    // The frame is one device pixel thick whatever the mapping, and lies inside the rectangle.
    // Only the brush's colour is used, not its style.
    const int edge = std::min({1, rect.width(), rect.height()});
    fillDeviceRect(QRect(rect.left(), rect.top(), rect.width(), edge), brush.color);
    // Qt's bottom() and right() name the last pixel inside. With top 10 and height 5, bottom() is
    // 14, and 14 + 1 - 1 puts the lower edge on row 14.
    fillDeviceRect(QRect(rect.left(), rect.bottom() + 1 - edge, rect.width(), edge), brush.color);
    fillDeviceRect(QRect(rect.left(), rect.top(), edge, rect.height()), brush.color);
    fillDeviceRect(QRect(rect.right() + 1 - edge, rect.top(), edge, rect.height()), brush.color);
}

} // namespace znl
