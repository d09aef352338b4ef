// A button that shows one colour, framed while it is the selected one.
#pragma once

#include "settings/profile.h"

#include <QAbstractButton>

namespace znl {

class ColourSwatch : public QAbstractButton {
    Q_OBJECT
public:
    ColourSwatch(const char* number, ColorRef colour, QWidget* parent);

    ColorRef colour() const { return colour_; }
    void setColour(ColorRef colour);
    bool selected() const { return selected_; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRef colour_;
    bool selected_ = false;
};

} // namespace znl
