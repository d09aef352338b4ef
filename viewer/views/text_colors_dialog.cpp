// The Text Colors dialog: five colour items, each with up to four line-state slots of the edited
// style, 27 fixed swatches, a custom one and the platform's colour dialog.
#include "viewer/views/text_colors_dialog.h"

#include "platform/gui/dialog_frame.h"
#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/document_view.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"
#include "viewer/views/colour_swatch.h"
#include "viewer/views/sample_document.h"
#include "viewer/views/shared_view_style.h"
#include "viewer/views/view_window.h"
#include "viewer/views/view_window_base.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <memory>
#include <optional>

namespace znl {

namespace {

using Color = ViewStyle::Color;

/// The slots of an item: normal, hidden, blocked, blocked and hidden.
enum Slot : int { kNormal, kHidden, kBlocked, kBlockedHidden };

// One entry of the combo box. An empty state means that the item has no colour for that
// combination of flags. At least one state must be filled, since updateControls dereferences the
// slot it settles on.
struct ColourItem {
    const char* name;
    std::array<std::optional<Color>, 4> states;
};

// The row order is also the combo box order, because item() uses the box's index directly. Within
// a row the colours must follow the order of Slot.
const std::array<ColourItem, 5> kItems = {{
    {"Text Color", {Color::NormalText, Color::HiddenText, Color::BlockedNormalText, Color::BlockedHiddenText}},
    {"Comment Text Color", {Color::CommentText, std::nullopt, Color::BlockedCommentText, std::nullopt}},
    {"Non-print Text Color", {Color::SpecialText, std::nullopt, std::nullopt, std::nullopt}},
    {"Line Number Color",
     {Color::NormalLineNumber, Color::HiddenLineNumber, Color::BlockedNormalLineNumber,
      Color::BlockedHiddenLineNumber}},
    {"Background Color",
     {Color::NormalBackground, Color::HiddenBackground, Color::BlockedNormalBackground,
      Color::BlockedHiddenBackground}},
}};

// Three levels for three components give 3 × 3 × 3 = 27 swatches, and their object names run from
// 820 to 846. A change to kComponentLevels has to be matched here and in fixedColour.
constexpr int kFixedCount = 27;
constexpr int kFirstFixedNumber = 820;
constexpr int kComponentLevels[3] = {0, 128, 255};
constexpr ColorRef kWhite = rgb(255, 255, 255);

/// Swatch i = 9r + 3g + b, each component level 0, 128 or 255.
ColorRef fixedColour(int index) {
    // Index 14 gives 14 / 9 = 1, 14 / 3 % 3 = 1 and 14 % 3 = 2, hence rgb(128, 128, 255).
    return rgb(kComponentLevels[index / 9], kComponentLevels[index / 3 % 3], kComponentLevels[index % 3]);
}

/// The live sample: the edited style on a document, with its line numbers and nestings.
class SampleView : public ViewWindowBase {
public:
    SampleView(QWidget* parent, ViewStyle& style) : ViewWindowBase(parent, style) {
        setObjectName(QString::fromLatin1(kSampleViewName));
        setShowLineNumbers(true);
        setShowNestings(true);
    }
};

// Works directly on the style it is given: a click changes that style at once and the sample
// repaints from it. Cancel undoes nothing, so the caller has to pass a copy and drop it when the
// dialog is not accepted.
class TextColorsDialog : public DialogFrame {
public:
    /// `document` is shown in the sample; null leaves it empty.
    TextColorsDialog(QWidget* owner, ViewStyle& edited, DocumentView* document)
        : DialogFrame(owner, "selectcolordialog", "Select Text Colors", 310, 220), style_(edited) {
        frame_ = new QFrame(this);
        frame_->setObjectName(QStringLiteral("806"));
        frame_->setFrameShape(QFrame::Box);
        frame_->setGeometry(dialogRect(6, 6, 242, 98));
        // The frame is a sibling of the controls that lie inside it, not their parent. Keeping it
        // at the bottom of the stack stops it from covering them and taking their clicks.
        frame_->lower();

        items_ = new QComboBox(this);
        items_->setObjectName(QStringLiteral("805"));
        items_->setGeometry(dialogRect(12, 12, 100, 12));
        for (const ColourItem& item : kItems)
            items_->addItem(QString::fromLatin1(item.name));
        hidden_ = addCheckBox("808", "&Hidden", dialogRect(124, 12, 46, 12), false);
        blocked_ = addCheckBox("807", "&Blocked", dialogRect(124, 26, 46, 12), false);
        addGroup("Background", dialogRect(176, 8, 66, 30));
        userColours_ = addCheckBox("809", "&User Colors", dialogRect(182, 20, 58, 12), edited.useBackgroundColors());

        for (int i = 0; i < kFixedCount; ++i) {
            const QByteArray number = QByteArray::number(kFirstFixedNumber + i);
            auto* swatch = new ColourSwatch(number.constData(), fixedColour(i), this);
            // Nine swatches to a row, so a row shares its red level. Swatch 14 falls in column 5
            // of row 1, at dialog position (72, 56).
            swatch->setGeometry(dialogRect(12 + 12 * (i % 9), 44 + 12 * (i / 9), 11, 11));
            connect(swatch, &QAbstractButton::clicked, this, [this, swatch] { setCurrentColour(swatch->colour()); });
            fixed_[static_cast<std::size_t>(i)] = swatch;
        }
        custom_ = new ColourSwatch("800", kWhite, this);
        custom_->setGeometry(dialogRect(128, 44, 34, 34));
        connect(custom_, &QAbstractButton::clicked, this, [this] { setCurrentColour(custom_->colour()); });
        const char* const names[3] = {"Red:", "Green:", "Blue:"};
        const char* const numbers[3] = {"802", "803", "804"};
        for (int i = 0; i < 3; ++i) {
            addLabel(nullptr, names[i], dialogRect(176, 44 + 12 * i, 28, 10));
            components_[static_cast<std::size_t>(i)] = addLabel(numbers[i], "", dialogRect(206, 44 + 12 * i, 24, 10));
        }
        QPushButton* define = addButton("801", "&Define...", dialogRect(12, 84, 60, 14));
        addOkCancel(254, 8, 254, 26);

        // Connected after the combo box has been filled: adding the first item changes the current
        // index, and updateControls needs the swatches and labels, which did not exist then.
        connect(items_, &QComboBox::currentIndexChanged, this, [this] { updateControls(); });
        // The signal is clicked rather than toggled, because updateControls sets these boxes
        // itself. setChecked does not emit clicked, so the slot does not call itself again.
        connect(hidden_, &QCheckBox::clicked, this, [this] { updateControls(); });
        connect(blocked_, &QCheckBox::clicked, this, [this] { updateControls(); });
        connect(userColours_, &QCheckBox::clicked, this, [this](bool checked) {
            style_.setUseBackgroundColors(checked);
            repaintSample();
        });
        connect(define, &QPushButton::clicked, this, [this] { defineColour(); });
        updateControls();

        sampleFrame_ = new QFrame(this);
        sampleFrame_->setFrameShape(QFrame::Box);
        sample_ = new SampleView(sampleFrame_, edited);
        // The controls keep their place; the sample takes what the dialog grows by.
        const QSize initial = size();
        // The initial size becomes the minimum, so the controls always fit, and the maximum is
        // lifted to Qt's limit so that the dialog can grow.
        setMinimumSize(initial);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        placeSample();
        if (document) {
            sample_->setDocument(document);
            sample_->ensureLineVisible(document->currentLine(), true);
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        DialogFrame::resizeEvent(event);
        placeSample();
    }

private:
    int currentSlot() const {
        if (hidden_->isChecked())
            return blocked_->isChecked() ? kBlockedHidden : kHidden;
        return blocked_->isChecked() ? kBlocked : kNormal;
    }

    const ColourItem& item() const { return kItems[static_cast<std::size_t>(std::max(items_->currentIndex(), 0))]; }

    /// Brings the flags to a slot the item has, enables the flags that can still choose, and
    /// shows the slot's colour on the swatches and in numbers.
    void updateControls() {
        // Each of the four flags means that the slot is missing. When both slots on one side of a
        // check box are missing, the box is forced to the other side. For Comment Text Color h and
        // bh are true, so Hidden is cleared and disabled while Blocked stays free. Non-print Text
        // Color has just the normal slot, so both boxes are cleared and disabled.
        const auto& states = item().states;
        const bool n = !states[kNormal], h = !states[kHidden], b = !states[kBlocked], bh = !states[kBlockedHidden];
        if (n && h)
            blocked_->setChecked(true);
        if (b && bh)
            blocked_->setChecked(false);
        if (n && b)
            hidden_->setChecked(true);
        if (h && bh)
            hidden_->setChecked(false);
        blocked_->setEnabled(!((h || bh) && (n || b)));
        hidden_->setEnabled(!((n || h) && (b || bh)));

        // The dereference relies on the corrections above having moved the check boxes to a filled
        // slot. Reading the slot before them could hit an empty one, such as Hidden carried over
        // from another item.
        const ColorRef current = style_.color(*states[static_cast<std::size_t>(currentSlot())]);
        bool matched = false;
        for (ColourSwatch* swatch : fixed_) {
            // At most one fixed swatch is marked: after the first match the rest are deselected.
            const bool same = !matched && swatch->colour() == current;
            swatch->setSelected(same);
            matched |= same;
        }
        custom_->setSelected(!matched);
        // The custom swatch takes the colour only when no fixed one has it. Otherwise it keeps its
        // last colour, which the user can go back to with a click.
        if (!matched)
            custom_->setColour(current);
        components_[0]->setText(QString::number(redOf(current)));
        components_[1]->setText(QString::number(greenOf(current)));
        components_[2]->setText(QString::number(blueOf(current)));
    }

    void setCurrentColour(ColorRef colour) {
        // The style is written first, since both the repaint and updateControls read the colour
        // back from it.
        style_.setColor(*item().states[static_cast<std::size_t>(currentSlot())], colour);
        repaintSample();
        updateControls();
    }

    void defineColour() {
        QColorDialog picker(toQColor(style_.color(*item().states[static_cast<std::size_t>(currentSlot())])), this);
        picker.setObjectName(QString::fromLatin1(kColourPickerName));
        picker.setOption(QColorDialog::DontUseNativeDialog);
        // Qt keeps these custom colours for the whole application, not per dialog, so they are
        // reset to white before each run. Otherwise colours left from an earlier run would show up
        // again.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            QColorDialog::setCustomColor(i, Qt::white);
        // A cancelled picker leaves the slot as it was, and selectedColor is meaningful only after
        // an accepted one.
        if (picker.exec() != QDialog::Accepted)
            return;
        const QColor chosen = picker.selectedColor();
        setCurrentColour(rgb(chosen.red(), chosen.green(), chosen.blue()));
    }

    void repaintSample() { sample_->repaintPanes(); }

    /// Below the colour controls' frame, as far from it and from the edges as the frame is from
    /// the left edge.
    void placeSample() {
        // The frame does not exist until late in the constructor, so a resize before that has
        // nothing to place. This relies on the member starting as null.
        if (!sampleFrame_)
            return;
        const int margin = frame_->geometry().left();
        // QRect::bottom() is the last row inside the frame, hence the 1. With a margin of 10 and
        // bottom() 159 the sample starts at 170, and in a dialog of 500 by 400 it gets 480 by 220.
        const int top = frame_->geometry().bottom() + 1 + margin;
        sampleFrame_->setGeometry(margin, top, width() - 2 * margin, height() - top - margin);
        const int border = sampleFrame_->frameWidth();
        sample_->setGeometry(sampleFrame_->rect().adjusted(border, border, -border, -border));
    }

    // Held by reference, so the style must outlive the dialog. The widgets below are plain
    // pointers because their Qt parents delete them.
    ViewStyle& style_;
    QFrame* frame_;
    QComboBox* items_;
    QCheckBox* hidden_;
    QCheckBox* blocked_;
    QCheckBox* userColours_;
    std::array<ColourSwatch*, kFixedCount> fixed_{};
    ColourSwatch* custom_;
    std::array<QLabel*, 3> components_{};
    QFrame* sampleFrame_ = nullptr;
    SampleView* sample_ = nullptr;
};

} // namespace

// Colours are loaded from the profile into `edited` first, replacing those the caller passed in.
// The edits stay in it whatever the result, so on false the caller must not use it.
bool runTextColors(QWidget* owner, ViewStyle& edited, DocumentView* document, const Profile& profile) {
    edited.loadColors(profile);
    // The caller's document is seen through a view of the dialog's own, so that the sample's
    // scrolling and current line leave the caller's view as it was.
    std::unique_ptr<DocumentView> ownView;
    // This and ownView are declared before the dialog and so destroyed after it, which keeps the
    // shown document view alive as long as the sample needs it.
    std::unique_ptr<SampleDocument> sample;
    DocumentView* shown = nullptr;
    if (document) {
        ownView = std::make_unique<DocumentView>(document->document());
        shown = ownView.get();
    } else {
        sample = std::make_unique<SampleDocument>();
        // This can be null when the sample text could not be stored. The dialog then opens with an
        // empty sample.
        shown = sample->view();
    }
    TextColorsDialog dialog(owner, edited, shown);
    return dialog.exec() == QDialog::Accepted;
}

void chooseTextColours(QWidget* owner, DocumentView* shown, Profile& profile) {
    // Held until the function returns, so the shared style exists during the modal dialog and the
    // reload after it, even if no view window holds it.
    const SharedViewStyle holder;
    ViewStyle& shared = holder.viewStyle();
    // The dialog edits this copy, so open views keep their colours while the user tries others,
    // and Cancel simply drops it.
    ViewStyle edited = shared;
    // The caller's document serves as the sample only if it has lines and blocks. Otherwise null
    // is passed and runTextColors builds the fixed sample text.
    const bool sampled = shown && shown->document().file() && shown->document().file()->lineCount() > 0 &&
                         shown->document().blocks();
    if (!runTextColors(owner, edited, sampled ? shown : nullptr, profile))
        return;
    reportProfileWrite(edited.saveColors(profile), profile.profileName(), owner);
    // The shared style takes its colours from the profile, not from the copy, so the save has to
    // come first. The views are notified last, because they repaint with the shared style.
    shared.loadColors(profile);
    notifyViews(kRefreshMeasure | kRefreshRelayout | kRefreshAll);
}

void installTextColorsCommand(CommandRegistry& registry) {
    registry.add(command::TextColors, {.run = [](const CommandContext& context) {
                                           // Without a view in the context the command does
                                           // nothing. A view that shows no document still opens
                                           // the dialog, since chooseTextColours accepts null and
                                           // falls back to the sample text.
                                           if (context.view)
                                               chooseTextColours(context.frame, context.view->shownView());
                                       }});
}

} // namespace znl
