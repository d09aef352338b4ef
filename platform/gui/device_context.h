// The drawing surface every view, colour sample and printed page paints on: the small set of
// graphics operations the views need, in logical units mapped to the device by this class.
//
// Device pixels and the device pixel ratio. A device context works in the paint device's own
// pixels as QPainter addresses them: device-independent pixels on a widget or a QImage with a
// device pixel ratio, printer dots on a QPrinter. "Pixels per inch" is the device's logical DPI
// (`QPaintDevice::logicalDpiX/Y`), never multiplied by `devicePixelRatio`; Qt scales every
// coordinate by the ratio afterwards. Every coordinate this class hands to QPainter is a whole
// pixel, fills and axis-parallel lines are filled pixel rectangles, and text starts at a whole
// pixel, so at any integer ratio edges land on whole physical pixels, adjacent rows meet without a
// gap, and glyphs are rasterised at the physical resolution instead of being scaled.
//
// Logical units. The mapping is anisotropic: device = viewport origin + round((logical − window
// origin) × viewport extent ÷ window extent), computed here for every coordinate. A negative
// viewport extent turns the y axis upwards; QPainter itself never gets a transform, so text stays
// upright whatever the signs of the extents.
#pragma once

#include "platform/gui/export.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class QPainter;
class QPaintDevice;

namespace znl {

/// A font as it is asked for: sizes in logical units of the context it is selected into.
/// height > 0 asks for that cell height (ascent + descent), height < 0 for that character
/// height (the em), 0 for the face's default size; width is the average character width, 0 for
/// the face's own proportions. weight 0 means normal (400).
struct FontRequest {
    int height = 0;
    int width = 0;
    int weight = 0;
    bool italic = false;
    QString face;
    /// Taken as it is (its size in points is ignored): the system fixed font keeps its family,
    /// style and hinting this way.
    bool useBaseFont = false;
    QFont baseFont;
};

/// A solid pen; width in logical units, never thinner than one device pixel.
struct Pen {
    QColor color = Qt::black;
    int width = 1;
    bool operator==(const Pen&) const = default;
};

/// A solid brush, or a diagonal-cross hatch whose gaps show the background colour in opaque mode
/// and stay untouched in transparent mode.
struct Brush {
    enum class Style { Solid, DiagonalCross };
    QColor color = Qt::white;
    Style style = Style::Solid;
    bool operator==(const Brush&) const = default;
};

/// What `textMetrics` reports, in logical units (magnitudes, whatever the sign of the extents).
struct TextMetrics {
    int height = 0;          ///< ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0; ///< height − the em
    int externalLeading = 0; ///< the gap the font asks for between lines
    int averageCharWidth = 0;
    int maxCharWidth = 0;
};

enum class BackgroundMode { Transparent, Opaque };
enum class TextAlign { Left, Right };

class ZNL_GUI_API DeviceContext {
public:
    /// Paints on `painter`'s device; the painter must outlive this object. The painter's state
    /// (pen, brush, font, composition) is this object's to change.
    explicit DeviceContext(QPainter& painter);
    /// An information context: measures on `device` but draws nothing. Used to measure a widget
    /// outside its paint event and a printer before the job starts.
    explicit DeviceContext(const QPaintDevice& device);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    /// Whether drawing operations reach a device.
    bool canDraw() const { return painter_ != nullptr; }
    int pixelsPerInchX() const;
    int pixelsPerInchY() const;
    /// The device's size in its pixels.
    int deviceWidth() const;
    int deviceHeight() const;

    // ---- Mapping ----

    /// Anisotropic mapping: `windowX` logical units span `viewportX` device pixels (likewise y).
    /// A zero extent is taken as 1, so that no coordinate divides by zero.
    void setMapping(int windowX, int windowY, int viewportX, int viewportY);
    /// Back to one logical unit per pixel with y downwards and both origins at 0.
    void setIdentityMapping();
    void setWindowOrigin(int x, int y);
    QPoint windowOrigin() const { return {state_.windowOrgX, state_.windowOrgY}; }
    /// In device pixels.
    void setViewportOrigin(int x, int y);
    QPoint viewportOrigin() const { return {state_.viewportOrgX, state_.viewportOrgY}; }
    QSize windowExtent() const { return {state_.windowExtX, state_.windowExtY}; }
    QSize viewportExtent() const { return {state_.viewportExtX, state_.viewportExtY}; }

    int toDeviceX(int logical) const;
    int toDeviceY(int logical) const;
    QPoint toDevice(int x, int y) const { return {toDeviceX(x), toDeviceY(y)}; }
    int toLogicalX(int device) const;
    int toLogicalY(int device) const;
    /// The device rectangle that fills logical corners (left, top)–(right, bottom), the right and
    /// bottom edges excluded, whichever way the axes run.
    QRect deviceRect(int left, int top, int right, int bottom) const;

    // ---- Saved states ----

    /// Saves mapping, selected objects, colours, modes and the current position; returns the
    /// state's identifier (1 for the first one saved, counting up).
    int save();
    /// Restores the state with identifier `id` and forgets it and every state saved after it; −1
    /// names the last one saved. False when no such state exists.
    bool restore(int id);
    int savedStates() const { return static_cast<int>(saved_.size()); }

    // ---- Objects and attributes; each selector returns what was selected before ----

    FontRequest selectFont(const FontRequest& font);
    const FontRequest& font() const { return state_.font; }
    Pen selectPen(const Pen& pen);
    const Pen& pen() const { return state_.pen; }
    Brush selectBrush(const Brush& brush);
    const Brush& brush() const { return state_.brush; }
    QColor setTextColor(const QColor& color);
    QColor textColor() const { return state_.textColor; }
    QColor setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return state_.backgroundColor; }
    BackgroundMode setBackgroundMode(BackgroundMode mode);
    BackgroundMode backgroundMode() const { return state_.backgroundMode; }

    // ---- Text ----

    /// Draws `text` (Qt characters) in the text colour with its cell's top edge at y and its left
    /// or right edge at x; in opaque mode the cell is filled with the background colour first.
    void drawText(int x, int y, const QString& text, TextAlign align = TextAlign::Left);
    /// The metrics of the selected font.
    TextMetrics textMetrics() const;
    /// The selected font as a QFont sized for the device under the current mapping, for a
    /// widget that shows text in the same size as the painting does.
    QFont deviceFont() const;
    /// The width and height of `text` in the selected font, in logical units.
    QSize textExtent(const QString& text) const;

    // ---- Lines and areas ----

    void moveTo(int x, int y);
    /// A line in the selected pen from the current position to (x, y), the end point excluded;
    /// (x, y) becomes the current position.
    void lineTo(int x, int y);
    QPoint currentPosition() const { return state_.position; }
    /// Fills the rectangle (right and bottom edges excluded) with `brush`.
    void fillRect(int left, int top, int right, int bottom, const Brush& brush);
    /// Fills the rectangle with the background colour, whatever the mode.
    void fillBackground(int left, int top, int right, int bottom);
    /// Inverts the colours of the pixels of the rectangle; twice restores them.
    void invertRect(int left, int top, int right, int bottom);
    /// A border one device pixel wide, inside the rectangle, in `brush`'s colour.
    void frameRect(int left, int top, int right, int bottom, const Brush& brush);

private:
    struct State {
        int windowExtX = 1, windowExtY = 1, viewportExtX = 1, viewportExtY = 1;
        int windowOrgX = 0, windowOrgY = 0, viewportOrgX = 0, viewportOrgY = 0;
        FontRequest font;
        Pen pen;
        Brush brush;
        QColor textColor = Qt::black;
        QColor backgroundColor = Qt::white;
        BackgroundMode backgroundMode = BackgroundMode::Opaque;
        QPoint position;
    };

    void fontChanged() { cachedFontValid_ = false; }
    void fillDeviceRect(const QRect& rect, const QColor& color);
    void fillDeviceHatch(const QRect& rect, const QColor& color);
    /// The selected pen's width in device pixels, at least 1.
    int penPixels() const;

    QPainter* painter_ = nullptr;
    const QPaintDevice* device_ = nullptr;
    State state_;
    mutable QFont cachedFont_;
    mutable bool cachedFontValid_ = false;
    QImage hatchTile_; ///< for the colour, resolution and pixel ratio below
    QColor hatchColor_;
    int hatchPixelsPerInch_ = 0;
    qreal hatchRatio_ = 0;
    std::vector<State> saved_;
};

} // namespace znl
