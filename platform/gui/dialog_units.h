// Dialog units, the measure every dialog of the system is laid out in, taken from the dialog font.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>

namespace znl {

/// A horizontal unit is a quarter of the font's average character width, a vertical one an
/// eighth of its height.
class DialogUnits {
public:
    DialogUnits() = default;
    explicit DialogUnits(const QFont& font) {
        const QFontMetrics metrics(font);
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        averageWidth_ = metrics.horizontalAdvance(alphabet) / static_cast<int>(alphabet.size());
        height_ = metrics.height();
    }
    int x(int units) const { return units * averageWidth_ / 4; }
    int y(int units) const { return units * height_ / 8; }
    QRect rect(int left, int top, int width, int height) const {
        return QRect(x(left), y(top), x(width), y(height));
    }

private:
    int averageWidth_ = 0;
    int height_ = 0;
};

} // namespace znl
