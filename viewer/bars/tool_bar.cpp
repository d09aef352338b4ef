// The frame's tool bar.
#include "viewer/bars/tool_bar.h"

#include "viewer/bars/icons.h"
#include "viewer/shell/commands.h"
#include "viewer/shell/frame_services.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace znl {

namespace {
// Shows the view options and tab size of the frame and turns clicks into calls of the callbacks in
// actions_. State comes in through refresh, which overwrites what the controls show, and goes out
// through the callbacks. The constructor must create the layout before it calls addSwitch or
// addButton, because both append to it; their call order is the order on screen. The callbacks are
// called without a check for an empty std::function, so each has to be set.
constexpr int kMinTabSize = 1;
constexpr int kMaxTabSize = 20;
} // namespace

ToolBar::ToolBar(ToolBarActions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions)) {
    setObjectName("Zanola::ToolBar");
    // A narrow frame cuts the bar off on the right rather than being held wide by it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    showTabs_ = addSwitch("203", "Show Tabs", command::ShowTabs);
    showComplete_ = addSwitch("204", "Show Complete", command::ShowComplete);
    numbers_ = addSwitch("206", "Show Numbers", command::LineNumberings);
    nestings_ = addSwitch("207", "Show Nestings", command::BlockNestings);
    layout->addSpacing(8);
    layout->addWidget(new QLabel("Tab Size:", this));
    tabLabel_ = new QLabel("4", this);
    tabLabel_->setObjectName("201");
    // Room for two digits, so that the spinner does not shift when the size goes from 9 to 10.
    tabLabel_->setMinimumWidth(fontMetrics().horizontalAdvance("20") + 4);
    tabLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(tabLabel_);
    spinner_ = new QScrollBar(Qt::Vertical, this);
    spinner_->setObjectName("202");
    // The scroll bar serves as a pair of arrows: its value rests at 1 between 0 and 2, which
    // leaves a step free in both directions.
    spinner_->setRange(0, 2);
    spinner_->setValue(1);
    spinner_->setFixedHeight(tabLabel_->sizeHint().height() + 6);
    spinner_->setFocusPolicy(Qt::NoFocus);
    // The upper arrow is the Sub action of a vertical scroll bar, yet it raises the tab size.
    connect(spinner_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
            stepTabSize(1);
        else if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
            stepTabSize(-1);
        // Qt emits actionTriggered before it takes the slider position over as the value, so
        // resetting the position here keeps the value at 1.
        spinner_->setSliderPosition(1);
    });
    layout->addWidget(spinner_);
    layout->addSpacing(8);
    convert_ = addButton("200", "convert", "Convert Tabs", command::Convert);
    preprocess_ = addButton("250", "preprocess", "Preprocess", command::Preprocess);
    settings_ = addButton("251", "preprocess-settings", "Preprocess Settings", command::PreprocessSettings);
    browse_ = addButton("252", "browse", "Browse Symbols", command::BrowseSymbols);
    layout->addStretch(1);
    auto* goAway = new QPushButton("Go Away", this);
    goAway->setObjectName("205");
    goAway->setFocusPolicy(Qt::NoFocus);
    connect(goAway, &QPushButton::clicked, this, [this] { actions_.hide(); });
    layout->addWidget(goAway);
}

QCheckBox* ToolBar::addSwitch(const char* id, const char* text, int command) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(id);
    // A click leaves the keyboard focus where it was.
    box->setFocusPolicy(Qt::NoFocus);
    // clicked is not emitted by setChecked, so refresh can set the boxes without calling setOption
    // back.
    connect(box, &QCheckBox::clicked, this, [this, command](bool checked) { actions_.setOption(command, checked); });
    static_cast<QHBoxLayout*>(layout())->addWidget(box);
    return box;
}

QToolButton* ToolBar::addButton(const char* id, const char* icon, const char* tip, int command) {
    auto* button = new QToolButton(this);
    button->setObjectName(id);
    button->setIcon(projectIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [this, command] { actions_.runCommand(command); });
    static_cast<QHBoxLayout*>(layout())->addWidget(button);
    return button;
}

void ToolBar::refresh(const ToolBarState& state) {
    showTabs_->setChecked(state.showTabs);
    showComplete_->setChecked(state.showComplete);
    numbers_->setChecked(state.lineNumbers);
    nestings_->setChecked(state.nestings);
    // Taken as given; only stepTabSize clamps.
    tabSize_ = state.tabSize;
    tabLabel_->setText(QString::number(tabSize_));
    convert_->setEnabled(state.convert);
    preprocess_->setEnabled(state.preprocess);
    settings_->setEnabled(state.preprocessSettings);
    browse_->setEnabled(state.browse);
}

void ToolBar::stepTabSize(int step) {
    // At 20 a step of 1 gives 21, which is clamped to 20 and, being no change, calls nothing.
    const int size = std::clamp(tabSize_ + step, kMinTabSize, kMaxTabSize);
    if (size == tabSize_)
        return;
    // Stored before the callback, so that a refresh made from within setTabSize has the last word.
    tabSize_ = size;
    tabLabel_->setText(QString::number(size));
    actions_.setTabSize(size);
}

void ToolBar::contextMenuEvent(QContextMenuEvent* event) {
    if (FrameServices* frame = mainFrame())
        frame->showContextMenu(event->globalPos(), ContextMenuKind::ToolBar);
}

} // namespace znl
