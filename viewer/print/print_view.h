// The device view of a printed page: the printer's context, the bars the printed view shows, and
// the scale that fits a chosen number of characters on a line.
#pragma once

#include "viewer/views/device_view.h"

namespace znl {

/// With scale s every length drawn in logical units (font, cell, gaps, outlines) prints at s times
/// its screen size, while page sizes, margins and gaps measured in inches stay as they are: a
/// logical unit is s/1440 inch.
class PrintView : public DeviceView {
public:
    /// Reads black and white and the strike-out switch from `profile`.
    PrintView(ViewStyle& style, const Profile& profile, bool showLineNumbers, bool showNestings);

    /// The context measuring and printing use; not owned. Measuring needs one.
    void setPrinterContext(DeviceContext* dc) { printerDC_ = dc; }
    DeviceContext* printerContext() const { return printerDC_; }

    DeviceContext* acquireDC() override { return printerDC_; }
    void releaseDC(DeviceContext*) override {}
    int gapWidth() const override;
    int nestingStep() const override;
    bool blackAndWhite() const override { return blackAndWhite_; }
    bool hatchHidden() const override { return strikeOutHidden_; }
    int unitsPerInchX() const override;
    int unitsPerInchY() const override { return unitsPerInchX(); }

    /// Re-reads black and white and strike-out from the profile, as each job does at its start.
    void readPrintSwitches();
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale > 0 ? scale : 1.0; }

    bool showLineNumbers() const { return showLineNumbers_; }
    bool showNestings() const { return showNestings_; }
    int lineNumberAreaWidth = 0;
    int nestingAreaWidth = 0;

private:
    bool showNestings_;
    bool showLineNumbers_;
    double scale_ = 1.0;
    bool blackAndWhite_ = true;
    bool strikeOutHidden_ = false;
    DeviceContext* printerDC_ = nullptr;
};

} // namespace znl
