// The display style: colours and font read from the profile, pens and brush kept in step.
#include "viewer/views/view_style.h"

#include "settings/profile_keys.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>
#include <cstdlib>

namespace znl {

namespace {

namespace keys = profile_keys;

/// How each colour is read and written, and its default, in the order of `ViewStyle::Color`.
struct ColorAccess {
    // Pointers to members let `loadColors` and `saveColors` run over the table by index instead of
    // naming each colour.
    ColorRef (Profile::*get)() const;
    // Answers whether the write succeeded; `saveColors` gathers these answers.
    bool (Profile::*set)(ColorRef);
    // Used by the constructor, before a profile has been read.
    ColorRef fallback;
};

// The index here is the value of `ViewStyle::Color`, so a new colour needs its entry at the same
// place as its enumerator, and `kColorCount` raised with it. An initialiser with too few entries
// still compiles and leaves null pointers at the end.
constexpr std::array<ColorAccess, ViewStyle::kColorCount> kColorAccess{{
    {&Profile::normalBackgroundText, &Profile::setNormalBackgroundText, keys::kNormalBackgroundText.fallback},
    {&Profile::hiddenBackgroundText, &Profile::setHiddenBackgroundText, keys::kHiddenBackgroundText.fallback},
    {&Profile::blockedNormalBackgroundText, &Profile::setBlockedNormalBackgroundText,
     keys::kBlockedNormalBackgroundText.fallback},
    {&Profile::blockedHiddenBackgroundText, &Profile::setBlockedHiddenBackgroundText,
     keys::kBlockedHiddenBackgroundText.fallback},
    {&Profile::normalText, &Profile::setNormalText, keys::kNormalText.fallback},
    {&Profile::hiddenText, &Profile::setHiddenText, keys::kHiddenText.fallback},
    {&Profile::commentText, &Profile::setCommentText, keys::kCommentText.fallback},
    {&Profile::specialText, &Profile::setSpecialText, keys::kSpecialText.fallback},
    {&Profile::blockedNormalText, &Profile::setBlockedNormalText, keys::kBlockedNormalText.fallback},
    {&Profile::blockedHiddenText, &Profile::setBlockedHiddenText, keys::kBlockedHiddenText.fallback},
    {&Profile::blockedCommentText, &Profile::setBlockedCommentText, keys::kBlockedCommentText.fallback},
    {&Profile::normalLineNumber, &Profile::setNormalLineNumber, keys::kNormalLineNumber.fallback},
    {&Profile::hiddenLineNumber, &Profile::setHiddenLineNumber, keys::kHiddenLineNumber.fallback},
    {&Profile::blockedNormalLineNumber, &Profile::setBlockedNormalLineNumber,
     keys::kBlockedNormalLineNumber.fallback},
    {&Profile::blockedHiddenLineNumber, &Profile::setBlockedHiddenLineNumber,
     keys::kBlockedHiddenLineNumber.fallback},
}};

/// The system's fixed-pitch font at its own size, expressed in the logical units of `dc`.
FontRequest systemFixedFont(const DeviceContext& dc) {
    FontRequest request;
    request.useBaseFont = true;
    request.baseFont = fixedPitchFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontInfo info(request.baseFont);
    const double points = info.pointSizeF() > 0 ? info.pointSizeF() : 10.0;
    // The window extent's height serves as units per inch; its sign gives only the direction of
    // the axis. With 1440 units, 10 points become 10 * 1440 / 72 = 200, stored as -200.
    const int unitsPerInch = std::abs(dc.windowExtent().height());
    // Negative: the size names the em, as a point size does.
    request.height = -static_cast<int>(std::lround(points * unitsPerInch / 72.0));
    return request;
}

// The declared flag alone is not enough: a wide and a narrow letter must also advance equally far.
bool isFixedPitch(const QFont& font) {
    const QFontInfo info(font);
    if (!info.fixedPitch())
        return false;
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('W')) == metrics.horizontalAdvance(QLatin1Char('i'));
}

// The lower bound of 1 keeps the character cell from ever being empty, and the upper one keeps the
// narrowing cast in range: 0 becomes 1 and 40000 becomes 32767.
std::int16_t clampToInt16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, 1, 32767));
}

} // namespace

QFont fixedPitchFont(const QFont& preferred) {
    if (isFixedPitch(preferred))
        return preferred;
    // The desktop's "monospace" may name a face that is not fixed-pitch, or none that is
    // installed: take the first fixed face a Debian desktop is likely to have.
    static const char* const kFixedFaces[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Noto Mono",
                                              "Ubuntu Mono", "Hack", "Source Code Pro", "FreeMono", "Nimbus Mono PS",
                                              "Courier New"};
    for (const char* face : kFixedFaces) {
        QFont candidate(QString::fromLatin1(face));
        candidate.setPointSizeF(preferred.pointSizeF() > 0 ? preferred.pointSizeF() : 10.0);
        // Qt silently substitutes another family for one that is not installed. `QFontInfo` names
        // the family really used, so a difference in names means that the face is missing.
        if (QFontInfo(candidate).family() == candidate.family() && isFixedPitch(candidate))
            return candidate;
    }
    // With none of the faces found, this is only a request to Qt's font matching. The result need
    // not be fixed-pitch, which is why `loadFont` measures the pitch itself.
    QFont hinted = preferred;
    hinted.setStyleHint(QFont::TypeWriter);
    hinted.setFixedPitch(true);
    return hinted;
}

ViewStyle::ViewStyle() {
    for (std::size_t i = 0; i < colors_.size(); ++i)
        colors_[i] = kColorAccess[i].fallback;
    // Pens and brush hold copies of the colours, so they have to be made after the defaults are in
    // place.
    remakePens();
}

QColor ViewStyle::qcolor(Color which) const { return toQColor(color(which)); }

void ViewStyle::setColor(Color which, ColorRef value) {
    colors_[static_cast<std::size_t>(which)] = value;
    remakePens();
}

// Every change to `colors_` must be followed by this call, or lines and hatching keep their old
// colours while text read through `color` shows the new ones. All six are remade together,
// whichever colour changed.
void ViewStyle::remakePens() {
    hiddenHatch_ = Brush{qcolor(Color::HiddenText), Brush::Style::DiagonalCross};
    specialPen_ = Pen{qcolor(Color::SpecialText), 1};
    hiddenPen_ = Pen{qcolor(Color::HiddenText), 1};
    normalTextPen_ = Pen{qcolor(Color::NormalText), 1};
    blockedTextPen_ = Pen{qcolor(Color::BlockedNormalText), 1};
    lineNumberPen_ = Pen{qcolor(Color::NormalLineNumber), 1};
}

void ViewStyle::loadColors(const Profile& profile) {
    // The font and the character cell stay untouched, so a change of colours needs no
    // `DeviceContext`.
    useBackgroundColors_ = profile.useBackgroundColors();
    for (std::size_t i = 0; i < colors_.size(); ++i)
        colors_[i] = (profile.*kColorAccess[i].get)();
    remakePens();
}

bool ViewStyle::saveColors(Profile& profile) const {
    bool saved = profile.setUseBackgroundColors(useBackgroundColors_);
    // The setter stands to the left of `&&`, so it runs even after an earlier write has failed.
    // One failure makes the answer false but does not keep the remaining colours from being
    // written.
    for (std::size_t i = 0; i < colors_.size(); ++i)
        saved = (profile.*kColorAccess[i].set)(colors_[i]) && saved;
    return saved;
}

void ViewStyle::loadFont(DeviceContext& dc, const Profile& profile) {
    if (const std::optional<LogicalFont> stored = profile.loadFont()) {
        // Starts from an empty request so that a base font taken from the system earlier does not
        // linger beside the stored face.
        font_ = FontRequest{};
        font_.height = stored->height;
        font_.width = stored->width;
        font_.weight = stored->weight;
        font_.italic = stored->italic;
        font_.face = QString::fromStdString(stored->faceName);
    } else {
        font_ = systemFixedFont(dc);
    }
    // Metrics and extents describe the font currently selected, so it goes in before measuring.
    // The previous one is put back at the end because the context belongs to the caller.
    const FontRequest previous = dc.selectFont(font_);
    const TextMetrics metrics = dc.textMetrics();
    // Kept unclamped for the pitch test below, which compares true widths; only the stored cell is
    // limited to 16 bits.
    const int width = dc.textExtent(QStringLiteral("W")).width();
    charWidth_ = clampToInt16(width);
    // A height of 270 with an external leading of 6 gives rows of 276 units.
    lineHeight_ = clampToInt16(metrics.height + metrics.externalLeading);
    // Every character of a fixed-pitch face advances as far as the widest; the average width a
    // face declares may be rounded otherwise.
    fixedPitch_ = width == dc.textExtent(QStringLiteral("i")).width() && width == dc.textExtent(QStringLiteral(".")).width();
    dc.selectFont(previous);
}

void ViewStyle::reload(DeviceContext& dc, const Profile& profile) {
    loadColors(profile);
    loadFont(dc, profile);
}

} // namespace znl
