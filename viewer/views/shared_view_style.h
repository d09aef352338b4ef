// The one display style that every view window of the program shares.
#pragma once

namespace znl {

class ViewStyle;

/// The shared style, made by the first holder and destroyed with the last; hold one for as
/// long as something paints with it.
class SharedViewStyle {
public:
    SharedViewStyle();
    ~SharedViewStyle();
    SharedViewStyle(const SharedViewStyle&) = delete;
    SharedViewStyle& operator=(const SharedViewStyle&) = delete;

    ViewStyle& viewStyle() const;
    /// The shared style while it is held, or null.
    static ViewStyle* current();
};

} // namespace znl
