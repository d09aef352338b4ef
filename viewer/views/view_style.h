// The one display style of every view: the text font and its character cell, the fifteen colours
// and the pens and hatch brush made from them, as the profile keeps them.
#pragma once

#include "platform/gui/device_context.h"
#include "settings/profile.h"

#include <QColor>

#include <array>
#include <cstdint>

namespace znl {

/// `preferred` when it is a fixed-pitch face that is installed, else the first installed
/// fixed-pitch face of the usual ones at its size.
QFont fixedPitchFont(const QFont& preferred);

class ViewStyle {
public:
    /// The fifteen colours, in the order the profile lists them.
    enum class Color : int {
        NormalBackground,
        HiddenBackground,
        BlockedNormalBackground,
        BlockedHiddenBackground,
        NormalText,
        HiddenText,
        CommentText,
        SpecialText,
        BlockedNormalText,
        BlockedHiddenText,
        BlockedCommentText,
        NormalLineNumber,
        HiddenLineNumber,
        BlockedNormalLineNumber,
        BlockedHiddenLineNumber,
    };
    static constexpr int kColorCount = 15;

    /// Character cell 1 × 1, no font, the default colours; the first `reload` fills it in.
    ViewStyle();

    /// The width of "W" in the style font, logical units.
    std::int16_t charWidth() const { return charWidth_; }
    /// Font height plus external leading, logical units.
    std::int16_t lineHeight() const { return lineHeight_; }
    /// The width of "W" equals the font's average character width.
    bool fixedPitch() const { return fixedPitch_; }
    bool useBackgroundColors() const { return useBackgroundColors_; }
    void setUseBackgroundColors(bool use) { useBackgroundColors_ = use; }

    /// The text font; select it on a context prepared the way it was loaded on.
    const FontRequest& font() const { return font_; }
    const Brush& hiddenHatchBrush() const { return hiddenHatch_; }
    const Pen& specialPen() const { return specialPen_; }
    const Pen& hiddenPen() const { return hiddenPen_; }
    const Pen& normalTextPen() const { return normalTextPen_; }
    const Pen& blockedTextPen() const { return blockedTextPen_; }
    const Pen& lineNumberPen() const { return lineNumberPen_; }

    ColorRef color(Color which) const { return colors_[static_cast<std::size_t>(which)]; }
    QColor qcolor(Color which) const;
    /// Sets one colour and remakes the pen or brush made from it.
    void setColor(Color which, ColorRef value);

    /// `UseBackgroundColors` and the fifteen colours from the profile (missing or broken entries
    /// take their defaults there).
    void loadColors(const Profile& profile);
    /// Writes `UseBackgroundColors` and the fifteen colours; false when a write failed.
    [[nodiscard]] bool saveColors(Profile& profile) const;
    /// Makes the font from the profile (the system fixed-pitch font when none is stored) and
    /// measures the character cell on `dc`, which must be prepared by `DeviceView::prepareDC`:
    /// the stored sizes are in its logical units.
    void loadFont(DeviceContext& dc, const Profile& profile);
    /// `loadColors`, then `loadFont`.
    void reload(DeviceContext& dc, const Profile& profile);

private:
    void remakePens();

    std::int16_t charWidth_ = 1;
    std::int16_t lineHeight_ = 1;
    bool fixedPitch_ = false;
    bool useBackgroundColors_ = false;
    FontRequest font_;
    Brush hiddenHatch_;
    Pen specialPen_;
    Pen hiddenPen_;
    Pen normalTextPen_;
    Pen blockedTextPen_;
    Pen lineNumberPen_;
    std::array<ColorRef, kColorCount> colors_{};
};

/// A colour of the profile as Qt has it.
inline QColor toQColor(ColorRef color) { return QColor(redOf(color), greenOf(color), blueOf(color)); }

} // namespace znl
