// The logical coordinate system of views and pages, and measuring the style on a device.
#include "viewer/views/device_view.h"

#include "platform/gui/device_context.h"
#include "viewer/views/view_style.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace znl {

namespace {

// Measures a style on a device and converts between its pixels and logical units. `measure`
// borrows a context through `PreparedContext`, which sets the mapping and undoes it on
// destruction, and stores the resolution and the character cell that the conversions and the panes
// use afterwards. Until a measurement succeeds, these figures are all 1.
constexpr int kScreenUnitsPerInch = 1440;

/// The states saved by `prepareDC`, newest last. One stack for every context of the process:
/// prepare and restore pair up in last-in, first-out order whichever contexts they are given.
std::vector<int>& preparedStates() {
    static std::vector<int> states;
    return states;
}

// Halves round upwards for either sign: 2.5 becomes 3 and -2.5 becomes -2.
int scaled(double ratio, int value) { return static_cast<int>(std::floor(ratio * value + 0.5)); }

// The lower bound of 1 matters because these figures are used as divisors.
std::uint16_t toPixelFigure(int value) { return static_cast<std::uint16_t>(std::clamp(value, 1, 65535)); }

} // namespace

DeviceView::DeviceView(ViewStyle& style, const Profile& profile)
    : style_(style), profile_(profile),
      nestingsPerInch_(static_cast<std::uint16_t>(std::clamp(profile.nestingsPerInch(), 1, 65535))) {}

DeviceView::~DeviceView() = default;

void DeviceView::setDocument(DocumentView* document) {
    document_ = document;
    if (document_)
        measure();
}

int DeviceView::gapWidth() const { return unitsPerInchX() / 8; }
// With 8 nestings per inch on a screen, this is 1440 / 8 = 180 units.
int DeviceView::nestingStep() const { return unitsPerInchX() / nestingsPerInch_; }
bool DeviceView::blackAndWhite() const { return false; }
bool DeviceView::hatchHidden() const { return false; }
int DeviceView::unitsPerInchX() const { return kScreenUnitsPerInch; }
int DeviceView::unitsPerInchY() const { return kScreenUnitsPerInch; }

void DeviceView::measure() {
    const PreparedContext dc(*this);
    if (!dc)
        return;
    // The resolution comes first, because `toDeviceX` and `toDeviceY` below already convert with
    // it.
    pixelsPerInchX_ = toPixelFigure(dc->pixelsPerInchX());
    pixelsPerInchY_ = toPixelFigure(dc->pixelsPerInchY());
    style_.reload(*dc, profile_);
    // At 96 pixels per inch, a character 120 units wide gives 96 / 1440 × 120 = 8 pixels.
    charWidthPixels_ = toPixelFigure(toDeviceX(style_.charWidth()));
    lineHeightPixels_ = toPixelFigure(toDeviceY(style_.lineHeight()));
}

void DeviceView::prepareDC(DeviceContext& dc) {
    preparedStates().push_back(dc.save());
    // The negative vertical extent makes logical y grow upwards while device y grows downwards.
    dc.setMapping(unitsPerInchX(), unitsPerInchY(), dc.pixelsPerInchX(), -dc.pixelsPerInchY());
}

void DeviceView::restoreDC(DeviceContext& dc) {
    std::vector<int>& states = preparedStates();
    if (states.empty())
        return;
    dc.restore(states.back());
    states.pop_back();
}

int DeviceView::toDeviceX(int logical) const {
    return scaled(static_cast<double>(pixelsPerInchX_) / unitsPerInchX(), logical);
}

int DeviceView::toDeviceY(int logical) const {
    return scaled(static_cast<double>(pixelsPerInchY_) / unitsPerInchY(), logical);
}

int DeviceView::toLogicalX(int pixels) const {
    return scaled(static_cast<double>(unitsPerInchX()) / pixelsPerInchX_, pixels);
}

int DeviceView::toLogicalY(int pixels) const {
    return scaled(static_cast<double>(unitsPerInchY()) / pixelsPerInchY_, pixels);
}

PreparedContext::PreparedContext(DeviceView& view) : view_(view), dc_(view.acquireDC()) {
    if (dc_)
        view_.prepareDC(*dc_);
}

PreparedContext::~PreparedContext() {
    if (!dc_)
        return;
    // The state is restored while the context is still held, before it is handed back.
    view_.restoreDC(*dc_);
    view_.releaseDC(dc_);
}

} // namespace znl
