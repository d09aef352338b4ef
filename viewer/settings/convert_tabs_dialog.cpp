// The Convert Tabs dialog: a scroll bar's arrows step the number, as a spin control would.
#include "viewer/settings/convert_tabs_dialog.h"

#include "platform/gui/dialog_frame.h"
#include "settings/profile.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace znl {

namespace {

class ConvertTabsDialog : public DialogFrame {
public:
    ConvertTabsDialog(QWidget* owner, ConvertTabs& choice)
        : DialogFrame(owner, "convertdialog", "Convert Tabs", 150, 90),
          choice_(choice),
          number_(std::clamp(choice.newTabSize, Profile::kMinTabSize, Profile::kMaxTabSize)) {
        addLabel(nullptr, "Convert tab characters using", dialogRect(8, 6, 134, 10));
        spaces_ = addRadio("210", "&Spaces", dialogRect(14, 20, 80, 12), !choice.toNewTabSize);
        newSize_ = addRadio("211", "&New Tab Size:", dialogRect(14, 36, 70, 12), choice.toNewTabSize);
        numberText_ = addLabel("212", "", dialogRect(88, 38, 20, 10));
        numberText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spin_ = new QScrollBar(Qt::Vertical, this);
        spin_->setObjectName(QStringLiteral("213"));
        spin_->setGeometry(dialogRect(110, 34, 9, 16));
        // A middle position keeps both arrows live; every step goes back to it.
        spin_->setRange(0, 2);
        spin_->setValue(1);
        addOkCancel(14, 86, 66);

        showNumber();
        enableNumber();
        connect(newSize_, &QRadioButton::toggled, this, [this] { enableNumber(); });
        connect(spin_, &QScrollBar::actionTriggered, this, [this](int action) { step(action); });
    }

    void accept() override {
        choice_ = {number_, newSize_->isChecked()};
        DialogFrame::accept();
    }

private:
    void enableNumber() {
        numberText_->setEnabled(newSize_->isChecked());
        spin_->setEnabled(newSize_->isChecked());
    }

    /// The up arrow (a step towards the top) counts up, the down arrow down; nothing else moves.
    void step(int action) {
        if (action == QAbstractSlider::SliderSingleStepSub)
            number_ = std::min(number_ + 1, Profile::kMaxTabSize);
        else if (action == QAbstractSlider::SliderSingleStepAdd)
            number_ = std::max(number_ - 1, Profile::kMinTabSize);
        spin_->setSliderPosition(1);
        showNumber();
    }

    void showNumber() { numberText_->setText(QString::number(number_)); }

    ConvertTabs& choice_;
    int number_;
    QRadioButton* spaces_;
    QRadioButton* newSize_;
    QLabel* numberText_;
    QScrollBar* spin_;
};

} // namespace

bool runConvertTabs(QWidget* owner, ConvertTabs& choice) {
    ConvertTabsDialog dialog(owner, choice);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace znl
