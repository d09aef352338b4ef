// The Print Page Setup dialog.
#include "viewer/print/page_setup_dialog.h"

#include "platform/core/message_boxes.h"
#include "platform/gui/dialog_frame.h"
#include "viewer/print/page_layout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <optional>
#include <string>

namespace znl {

namespace {

/// "65535" and its terminating NUL.
constexpr std::size_t kNumberLimit = 6;

// Shows the profile's page setup and writes it back on OK. The constructor fills the controls;
// accept() checks the input as a whole before it stores anything, so refused input leaves the
// profile unchanged.
class PageSetupDialog : public DialogFrame {
public:
    PageSetupDialog(QWidget* parent, Profile& profile, QSizeF sheetInches)
        : DialogFrame(parent, "pagesetupdialog", "Print Page Setup", 270, 170), profile_(profile),
          sheetInches_(sheetInches) {
        addGroup("Logical Pages", dialogRect(6, 4, 66, 62));
        // Should several flags be set, the first in the order 1 Up, 2 Up, 4 Up wins, so that
        // exactly one button starts checked.
        const bool one = profile.oneUp();
        const bool two = !one && profile.twoUp();
        const bool four = !one && !two && profile.fourUp();
        oneUp_ = addRadio("1005", "&1 Up", dialogRect(14, 18, 50, 12), one || (!two && !four));
        twoUp_ = addRadio("1006", "&2 Up", dialogRect(14, 32, 50, 12), two);
        fourUp_ = addRadio("1007", "&4 Up", dialogRect(14, 46, 50, 12), four);
        // Qt makes radio buttons with a common parent exclude each other unless they are grouped.
        // Separate groups let the page count and the line width each keep their own choice.
        group(pages_, {oneUp_, twoUp_, fourUp_});

        addGroup("Gap (1/100 in.)", dialogRect(78, 4, 70, 62));
        xGap_ = number("1008", "&X:", 86, 20, profile.xGap());
        yGap_ = number("1009", "&Y:", 86, 40, profile.yGap());

        addGroup("Page margins (1/100 in.)", dialogRect(154, 4, 110, 62));
        left_ = number("1010", "&Left:", 160, 20, profile.leftMargin());
        top_ = number("1012", "&Top:", 160, 40, profile.topMargin());
        // The right-hand labels get 30 units instead of 22; the field then spans 240 to 260 and
        // still ends inside the frame, whose edge is at 264.
        right_ = number("1011", "&Right:", 210, 20, profile.rightMargin(), 30);
        bottom_ = number("1013", "&Bottom:", 210, 40, profile.bottomMargin(), 30);

        addGroup("Number of Characters per Line", dialogRect(6, 70, 258, 44));
        const bool defaultWidth = profile.defaultWidth();
        defaultWidth_ = addRadio("1001", "&Default", dialogRect(14, 84, 50, 12), defaultWidth);
        biggerOf_ = addRadio("1002", "Bigger &of:", dialogRect(70, 84, 56, 12), !defaultWidth);
        group(widths_, {defaultWidth_, biggerOf_});
        minWidth_ = addEdit("1003", dialogRect(70, 98, 34, 12), std::to_string(profile.minWidth()), kNumberLimit);
        addLabel(nullptr, "and max. line width, up to", dialogRect(110, 100, 100, 10));
        maxWidth_ = addEdit("1004", dialogRect(212, 98, 34, 12), std::to_string(profile.maxWidth()), kNumberLimit);

        confirm_ = addCheckBox("1000", "&Confirm Page Layout before Printing", dialogRect(8, 118, 170, 12),
                               profile.confirm());
        blackAndWhite_ = addCheckBox("1014", "Black and White &Printing", dialogRect(8, 132, 170, 12),
                                     profile.blackAndWhitePrinting());
        strikeout_ = addCheckBox("1015", "&Strikeout Hidden Lines", dialogRect(8, 146, 170, 12),
                                 profile.strikeoutHiddenLines());
        addOkCancel(208, 122, 208, 144);
    }

    void accept() override {
        // A width that is not a number keeps the stored one; the larger of the two becomes the
        // maximum, so that the minimum is never above it.
        const int minWidth = unsignedNumber(*minWidth_).value_or(profile_.minWidth());
        // With 120 entered as the minimum and 80 as the maximum, 120 is stored for both.
        const int maxWidth = std::max(unsignedNumber(*maxWidth_).value_or(profile_.maxWidth()), minWidth);
        // Checking the minimum is enough: the maximum is never smaller, so it is not 0 either.
        if (minWidth == 0) {
            refuse(kWidthZeroText, *minWidth_);
            return;
        }
        PageSettings settings;
        // The buttons exclude each other, so neither of the first two checked means 4 Up.
        settings.mode = oneUp_->isChecked() ? 0 : twoUp_->isChecked() ? 1 : 2;
        settings.xGap = orZero(*xGap_);
        settings.yGap = orZero(*yGap_);
        settings.leftMargin = orZero(*left_);
        settings.topMargin = orZero(*top_);
        settings.rightMargin = orZero(*right_);
        settings.bottomMargin = orZero(*bottom_);
        // Measured in hundredths of an inch, the logical pages must keep some room.
        const PageLayout layout = computePageLayout(settings, static_cast<int>(std::lround(sheetInches_.width() * 100)),
                                                    static_cast<int>(std::lround(sheetInches_.height() * 100)), 100, 100);
        // At 100 units per inch a hundredth is one unit, so entered values serve directly as
        // lengths. A sheet of 8.5 by 11 inches is 850 by 1100; margins of 20 leave 810 by 1060,
        // and 4 Up with gaps of 50 gives pages of 380 by 505. Left and right margins of 500 and
        // 400 leave a width of 0 and are refused, as is a gap that uses up the whole area.
        if (layout.pageWidth <= 0 || layout.pageHeight <= 0) {
            refuse(kNoPrintableAreaText, *left_);
            return;
        }
        // Combining with &= rather than && still calls each setter after one has failed. The three
        // mode flags are written together so that exactly one is true, whatever the profile held
        // before.
        bool saved = profile_.setOneUp(settings.mode == 0);
        saved &= profile_.setTwoUp(settings.mode == 1);
        saved &= profile_.setFourUp(settings.mode == 2);
        // One button tells the whole choice, since its partner in the group is checked when it is
        // not.
        saved &= profile_.setDefaultWidth(defaultWidth_->isChecked());
        saved &= profile_.setConfirm(confirm_->isChecked());
        saved &= profile_.setBlackAndWhitePrinting(blackAndWhite_->isChecked());
        saved &= profile_.setStrikeoutHiddenLines(strikeout_->isChecked());
        // The widths are stored even when the default width is chosen, so they are there again
        // when the user switches back.
        saved &= profile_.setMinWidth(minWidth);
        saved &= profile_.setMaxWidth(maxWidth);
        saved &= profile_.setXGap(settings.xGap);
        saved &= profile_.setYGap(settings.yGap);
        saved &= profile_.setLeftMargin(settings.leftMargin);
        saved &= profile_.setTopMargin(settings.topMargin);
        saved &= profile_.setRightMargin(settings.rightMargin);
        saved &= profile_.setBottomMargin(settings.bottomMargin);
        // The dialog closes only when written() reports success; otherwise it stays open with the
        // input intact. The base class is named explicitly because a plain accept() would call
        // this override again.
        if (written(saved, profile_.profileName()))
            DialogFrame::accept();
    }

private:
    // Builds a labelled number field. The field starts labelWidth units right of the label, and
    // the label sits 2 units lower than the field's top edge.
    QLineEdit* number(const char* id, const char* label, int x, int y, int value, int labelWidth = 22) {
        QLineEdit* edit = addEdit(id, dialogRect(x + labelWidth, y, 20, 12), std::to_string(value), kNumberLimit);
        // The buddy makes the label's mnemonic, such as the X in "&X:", move the focus to the
        // field.
        addLabel(nullptr, label, dialogRect(x, y + 2, labelWidth, 10))->setBuddy(edit);
        return edit;
    }
    void group(QButtonGroup& group, std::initializer_list<QRadioButton*> buttons) {
        for (QRadioButton* button : buttons)
            group.addButton(button);
    }
    /// A gap or margin that is not a number is stored as 0.
    static int orZero(const QLineEdit& edit) { return unsignedNumber(edit).value_or(0); }
    // Reports the problem first, then directs the user to the field at fault. It does not end
    // accept(), so callers must return straight after it.
    void refuse(const char* text, QLineEdit& edit) {
        showError(text, this);
        selectForCorrection(edit);
    }

    // Held by reference: the profile must outlive the dialog, and accept() changes it in place.
    Profile& profile_;
    // The sheet size in inches, used only to test whether the margins and gaps leave room.
    QSizeF sheetInches_;
    // The groups only coordinate the buttons; a QButtonGroup does not own what is added to it.
    QButtonGroup pages_;
    QButtonGroup widths_;
    QRadioButton* oneUp_;
    QRadioButton* twoUp_;
    QRadioButton* fourUp_;
    QRadioButton* defaultWidth_;
    QRadioButton* biggerOf_;
    QLineEdit* xGap_;
    QLineEdit* yGap_;
    QLineEdit* left_;
    QLineEdit* top_;
    QLineEdit* right_;
    QLineEdit* bottom_;
    QLineEdit* minWidth_;
    QLineEdit* maxWidth_;
    QCheckBox* confirm_;
    QCheckBox* blackAndWhite_;
    QCheckBox* strikeout_;
};

} // namespace

// Blocks until the dialog closes. True means the settings were accepted and written; after a
// cancel the profile is as it was.
bool runPageSetup(QWidget* parent, Profile& profile, QSizeF sheetInches) {
    PageSetupDialog dialog(parent, profile, sheetInches);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace znl
