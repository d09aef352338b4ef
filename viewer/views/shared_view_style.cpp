// The shared display style and the count of its holders.
#include "viewer/views/shared_view_style.h"

#include "viewer/views/view_style.h"

#include <memory>

namespace znl {

namespace {
std::unique_ptr<ViewStyle> shared;
int holders = 0;
} // namespace

SharedViewStyle::SharedViewStyle() {
    if (holders++ == 0)
        shared = std::make_unique<ViewStyle>();
}

SharedViewStyle::~SharedViewStyle() {
    if (--holders == 0)
        shared.reset();
}

ViewStyle& SharedViewStyle::viewStyle() const { return *shared; }

ViewStyle* SharedViewStyle::current() { return shared.get(); }

} // namespace znl
