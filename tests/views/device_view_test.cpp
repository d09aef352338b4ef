// The device under a view: its logical coordinate system, the conversions and the measured cell.
#include "platform/gui/device_context.h"
#include "tests/settings/profile_fixture.h"
#include "tests/views/image_view.h"
#include "viewer/views/view_style.h"

#include <QImage>

#include <gtest/gtest.h>

namespace znl {
namespace {

using testing::ImageView;

// Checks how a device view converts between logical units of 1/1440 inch and device pixels, and
// how it prepares and restores drawing contexts. An ImageView over a small image serves as the
// device. Conversions depend on the resolution that measure() reads, so tests that check them call
// it first.
class DeviceViewTest : public testing::ProfileTest {};

TEST_F(DeviceViewTest, MeasuringTakesTheDevicesResolutionAndTheStylesCellInPixels) {
    ASSERT_TRUE(profile.saveFont(LogicalFont{-240, 0, 400, false, "DejaVu Sans Mono"}));
    ViewStyle style;
    ImageView view(style, profile, 10, 10, 2);
    // Until measure() runs, the resolution and the cell width hold the placeholder value 1.
    EXPECT_EQ(view.pixelsPerInchX(), 1);
    EXPECT_EQ(view.charWidthPixels(), 1);
    view.measure();
    // The pixel ratio does not change the device's pixels: Qt scales them afterwards.
    EXPECT_EQ(view.pixelsPerInchX(), 96);
    EXPECT_EQ(view.pixelsPerInchY(), 96);
    // At 96 pixels per inch one pixel is 1440 / 96 = 15 logical units.
    EXPECT_EQ(view.charWidthPixels() * 15, style.charWidth());
    EXPECT_EQ(view.lineHeightPixels() * 15, style.lineHeight());
    EXPECT_EQ(view.gapWidth(), 180);
    EXPECT_EQ(view.nestingStep(), 180);
    EXPECT_FALSE(view.blackAndWhite());
    EXPECT_FALSE(view.hatchHidden());
}

TEST_F(DeviceViewTest, NestingsPerInchComeFromTheProfileWhenTheViewIsMade) {
    ASSERT_TRUE(profile.setNestingsPerInch(12));
    ViewStyle style;
    ImageView view(style, profile, 10, 10, 1);
    // The view took its value when it was built, so this later change must not reach it: the step
    // stays 1440 / 12 = 120, not 360.
    ASSERT_TRUE(profile.setNestingsPerInch(4));
    EXPECT_EQ(view.nestingsPerInch(), 12);
    EXPECT_EQ(view.nestingStep(), 120);
}

TEST_F(DeviceViewTest, ConversionsRoundHalfUpWithTheMeasuredResolution) {
    ViewStyle style;
    ImageView view(style, profile, 10, 10, 1);
    view.measure();
    struct Case {
        int logical, pixels;
    };
    // One pixel is 15 units, so 7 is 0.47 pixels and gives 0, while 8 is 0.53 and gives 1. Below
    // zero, -22 is -1.47 and gives -1, and -23 is -1.53 and gives -2.
    for (const Case& c : {Case{0, 0}, Case{7, 0}, Case{8, 1}, Case{1440, 96}, Case{-22, -1}, Case{-23, -2}}) {
        EXPECT_EQ(view.toDeviceX(c.logical), c.pixels) << c.logical;
        EXPECT_EQ(view.toDeviceY(c.logical), c.pixels) << c.logical;
    }
    EXPECT_EQ(view.toLogicalX(1), 15);
    EXPECT_EQ(view.toLogicalY(-3), -45);
}

TEST_F(DeviceViewTest, PreparedContextsAreRestoredInReverseOrderEachToItsOwnState) {
    ViewStyle style;
    ImageView view(style, profile, 10, 10, 1);
    QImage a(10, 10, QImage::Format_ARGB32_Premultiplied);
    QImage b(10, 10, QImage::Format_ARGB32_Premultiplied);
    DeviceContext dcA(a);
    DeviceContext dcB(b);
    dcA.setTextColor(Qt::red);
    dcB.setTextColor(Qt::green);
    view.prepareDC(dcA);
    view.prepareDC(dcB);
    // Logical 1/1440 inch, y upwards.
    EXPECT_EQ(dcA.toDevice(1440, 1440), QPoint(96, -96));
    EXPECT_EQ(dcB.toDevice(1440, -1440), QPoint(96, 96));
    // Set after preparing, so restoring must drop the blue and bring back red and green.
    dcA.setTextColor(Qt::blue);
    dcB.setTextColor(Qt::blue);
    view.restoreDC(dcB);
    view.restoreDC(dcA);
    EXPECT_EQ(dcA.textColor(), QColor(Qt::red));
    EXPECT_EQ(dcB.textColor(), QColor(Qt::green));
    // The mapping is undone as well: a logical unit is one pixel again and y is no longer flipped.
    EXPECT_EQ(dcA.toDevice(1440, 1440), QPoint(1440, 1440));
    EXPECT_EQ(dcA.savedStates(), 0);
    EXPECT_EQ(dcB.savedStates(), 0);
}

} // namespace
} // namespace znl
