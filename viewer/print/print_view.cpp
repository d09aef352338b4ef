// The printed page's device view.
#include "viewer/print/print_view.h"

#include <algorithm>
#include <cmath>

namespace znl {

namespace {
// Gives the lengths of a scaled page in logical units. An inch holds 1440 / scale units, and the
// bar measures multiply the scale back in, so their unit count stays nearly constant while their
// printed size follows the scale.
constexpr double kScreenUnitsPerInch = 1440.0;
int rounded(double value) { return static_cast<int>(std::floor(value + 0.5)); }
} // namespace

PrintView::PrintView(ViewStyle& style, const Profile& profile, bool showLineNumbers, bool showNestings)
    : DeviceView(style, profile), showNestings_(showNestings), showLineNumbers_(showLineNumbers) {
    readPrintSwitches();
}

void PrintView::readPrintSwitches() {
    blackAndWhite_ = profile().blackAndWhitePrinting();
    strikeOutHidden_ = profile().strikeoutHiddenLines();
}

// At scale 0.8 an inch has 1800 units: 1800 / 8 * 0.8 gives 180, the same as at scale 1.
int PrintView::gapWidth() const { return rounded(unitsPerInchX() / 8 * scale_); }

int PrintView::nestingStep() const { return rounded(unitsPerInchX() / nestingsPerInch() * scale_); }

int PrintView::unitsPerInchX() const { return std::max(1, rounded(kScreenUnitsPerInch / scale_)); }

} // namespace znl
