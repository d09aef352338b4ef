// The device under a view: a window, the colour sample or a printed page, with the logical
// coordinate system all painting is done in.
#pragma once

#include "settings/profile.h"

#include <cstdint>

namespace znl {

class DeviceContext;
class DocumentView;
class ViewStyle;

/// Logical units are 1/`unitsPerInchX` inch across and 1/`unitsPerInchY` inch up: x grows to the
/// right and y grows upwards, so row k below the top edge of a pane or page has its top at
/// −k × line height. Pixel figures are those of the device context the view measured on (for a
/// widget its device-independent pixels, see platform/gui/device_context.h).
class DeviceView {
public:
    /// Reads `NestingsPerInch` from `profile`, which colours and font are read from as well and
    /// which must outlive the view.
    DeviceView(ViewStyle& style, const Profile& profile = znl::profile());
    virtual ~DeviceView();
    DeviceView(const DeviceView&) = delete;
    DeviceView& operator=(const DeviceView&) = delete;

    /// A context to measure on, or null when none can be had; `PreparedContext` takes one and
    /// hands it back to `releaseDC`.
    virtual DeviceContext* acquireDC() = 0;
    virtual void releaseDC(DeviceContext* dc) = 0;
    /// Shows `document` (null for none); measures when there is one.
    virtual void setDocument(DocumentView* document);
    /// The gap beside line numbers, logical units.
    virtual int gapWidth() const;
    /// The distance between two nesting outlines, logical units.
    virtual int nestingStep() const;
    /// Everything in black, no backgrounds.
    virtual bool blackAndWhite() const;
    /// Hidden lines filled with the hatch brush.
    virtual bool hatchHidden() const;
    /// Re-reads colours and font from the profile and measures the character cell on the device.
    virtual void measure();
    /// Saves `dc`'s state and sets the logical coordinate system on it. Calls nest: each
    /// `restoreDC` undoes the latest `prepareDC` not yet undone.
    virtual void prepareDC(DeviceContext& dc);
    virtual void restoreDC(DeviceContext& dc);
    virtual int unitsPerInchX() const;
    virtual int unitsPerInchY() const;

    DocumentView* document() const { return document_; }
    ViewStyle& style() const { return style_; }
    const Profile& profile() const { return profile_; }
    std::uint16_t pixelsPerInchX() const { return pixelsPerInchX_; }
    std::uint16_t pixelsPerInchY() const { return pixelsPerInchY_; }
    /// The style's character cell in device pixels.
    std::uint16_t charWidthPixels() const { return charWidthPixels_; }
    std::uint16_t lineHeightPixels() const { return lineHeightPixels_; }
    std::uint16_t nestingsPerInch() const { return nestingsPerInch_; }

    /// Lengths between logical units and device pixels: floor(ratio × value + 0.5).
    int toDeviceX(int logical) const;
    int toDeviceY(int logical) const;
    int toLogicalX(int pixels) const;
    int toLogicalY(int pixels) const;

protected:
    DocumentView* document_ = nullptr;

private:
    ViewStyle& style_;
    const Profile& profile_;
    std::uint16_t pixelsPerInchX_ = 1;
    std::uint16_t pixelsPerInchY_ = 1;
    std::uint16_t charWidthPixels_ = 1;
    std::uint16_t lineHeightPixels_ = 1;
    std::uint16_t nestingsPerInch_;
};

/// A context of `view`'s `acquireDC`, prepared by its `prepareDC`: restored and handed back to
/// `releaseDC` when it goes. Empty when the view has no context to give.
class PreparedContext {
public:
    explicit PreparedContext(DeviceView& view);
    ~PreparedContext();
    PreparedContext(const PreparedContext&) = delete;
    PreparedContext& operator=(const PreparedContext&) = delete;

    explicit operator bool() const { return dc_ != nullptr; }
    DeviceContext* operator->() const { return dc_; }
    DeviceContext& operator*() const { return *dc_; }

private:
    DeviceView& view_;
    DeviceContext* dc_;
};

} // namespace znl
