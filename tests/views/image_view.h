// A device view that is an image: painting tests draw through the view's primitives into it and
// read the physical pixels back.
#pragma once

#include "platform/gui/device_context.h"
#include "viewer/views/device_view.h"
#include "viewer/views/view_style.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace znl::testing {

class ImageView : public DeviceView {
public:
    /// `width` × `height` device pixels at pixel ratio `ratio`, filled white.
    ImageView(ViewStyle& style, const Profile& profile, int width, int height, int ratio)
        : DeviceView(style, profile), image_(width * ratio, height * ratio, QImage::Format_ARGB32_Premultiplied),
          ratio_(ratio) {
        image_.setDevicePixelRatio(ratio);
        image_.fill(Qt::white);
    }
    ~ImageView() override { endPainting(); }

    DeviceContext* acquireDC() override { return new DeviceContext(static_cast<const QPaintDevice&>(image_)); }
    void releaseDC(DeviceContext* dc) override { delete dc; }
    bool blackAndWhite() const override { return blackAndWhite_; }
    bool hatchHidden() const override { return hatchHidden_; }
    /// Paints as a printed page may: all in black, hidden lines hatched.
    void setPrinting(bool blackAndWhite, bool hatchHidden) {
        blackAndWhite_ = blackAndWhite;
        hatchHidden_ = hatchHidden;
    }

    /// A context painting on the image, prepared, with the style font selected and the
    /// background mode transparent, as a pane's paint handler has it.
    DeviceContext& beginPainting() {
        painter_ = std::make_unique<QPainter>(&image_);
        dc_ = std::make_unique<DeviceContext>(*painter_);
        prepareDC(*dc_);
        dc_->selectFont(style().font());
        dc_->setBackgroundMode(BackgroundMode::Transparent);
        return *dc_;
    }
    /// Ends painting; the image then holds the result.
    const QImage& endPainting() {
        if (dc_) {
            restoreDC(*dc_);
            dc_.reset();
            painter_.reset();
        }
        return image_;
    }
    int ratio() const { return ratio_; }
    /// The colour of device pixel (x, y), that is of the first physical pixel it covers.
    QColor at(int x, int y) const { return image_.pixelColor(x * ratio_, y * ratio_); }

private:
    QImage image_;
    int ratio_;
    bool blackAndWhite_ = false;
    bool hatchHidden_ = false;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<DeviceContext> dc_;
};

} // namespace znl::testing
