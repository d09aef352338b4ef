// The tool bar "toolbar" of the main frame: the four show switches, the tab size spinner and the
// buttons for tab conversion, preprocessing, its settings and the symbol browser.
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QScrollBar;
class QToolButton;

namespace znl {

/// What the bar shows; the frame fills it whenever it recomputes its menu states.
struct ToolBarState {
    bool showTabs = false;
    bool showComplete = false;
    bool lineNumbers = false;
    bool nestings = false;
    int tabSize = 4;
    bool convert = false;    ///< the active document has lines and is not busy
    bool preprocess = false; ///< it has lines and no run is active
    bool browse = false;     ///< it has a symbol table
    bool preprocessSettings = false;
};

struct ToolBarActions {
    /// Runs a menu command (tab conversion, preprocessing, its settings, the browser).
    std::function<void(int command)> runCommand;
    /// Sets the view option of a toggle command (207, 208, 204, 205) to `value`.
    std::function<void(int command, bool value)> setOption;
    /// Sets the tab size of the active document, or the profile default without one.
    std::function<void(int size)> setTabSize;
    /// "Go Away".
    std::function<void()> hide;
};

class ToolBar : public QWidget {
    Q_OBJECT

public:
    ToolBar(ToolBarActions actions, QWidget* parent);

    void refresh(const ToolBarState& state);
    int tabSize() const { return tabSize_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QCheckBox* addSwitch(const char* id, const char* text, int command);
    QToolButton* addButton(const char* id, const char* icon, const char* tip, int command);
    void stepTabSize(int step);

    ToolBarActions actions_;
    QCheckBox* showTabs_;
    QCheckBox* showComplete_;
    QCheckBox* numbers_;
    QCheckBox* nestings_;
    QLabel* tabLabel_;
    QScrollBar* spinner_;
    QToolButton* convert_;
    QToolButton* preprocess_;
    QToolButton* settings_;
    QToolButton* browse_;
    int tabSize_ = 4;
};

} // namespace znl
