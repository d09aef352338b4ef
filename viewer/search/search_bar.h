// The search bar "searchbar" docked below the document windows: search text, Case and RE, the
// directions, the line-number box, and the replace part with its replace sessions.
#pragma once

#include "viewer/document_layer/document_observer.h"
#include "viewer/search/text_search.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace znl {

class DocumentDisplay;
class HistoryEdit;
class LineNumberBox;
class WindowDocumentView;

/// The document the bar works on: the active window's current file and its view window.
struct SearchTarget {
    WindowDocumentView* file = nullptr;
    DocumentDisplay* view = nullptr;
};

/// Follows the active view through the document layer's notifications: its controls, the
/// Selection box and the line-number box are true at once after every move, edit or switch.
class SearchBar : public QWidget, private DocumentObserver {
    Q_OBJECT

public:
    explicit SearchBar(std::function<SearchTarget()> activeTarget, QWidget* parent = nullptr);
    ~SearchBar() override;

    // The frame's commands.
    /// Search... (`replace` false) or Replace...: takes a one-line mark as the search text and the
    /// current match, and focuses the search field.
    void prepareSearch(bool replace);
    void searchForward();
    void searchBackward();
    void searchFromTop();
    /// Search %s: `word` (document bytes) becomes the search text and is searched forward.
    void searchFor(const std::string& word);
    /// Go To...: focuses the line-number box.
    void focusLineNumber();

    // The replace part.
    void setReplaceShown(bool shown);
    bool replaceShown() const { return replaceShown_; }
    void replaceCurrent();
    /// Find, or Replace Then Find while a session runs.
    void findOrReplaceThenFind();
    void replaceAll();
    void replaceRest();

    /// The active view changed: the session ends and the match is forgotten.
    void activeViewChanged();
    /// The active view's current line changed: the line-number box follows unless being edited.
    void currentLineChanged();
    /// How the bar is shown or hidden (the frame keeps the state; default: the bar itself).
    void setShowRequest(std::function<void(bool)> request) { showRequest_ = std::move(request); }
    void requestShown(bool shown);
    /// Enables the controls and shows the Selection box as the active view asks.
    void refreshStates();

    bool matchCurrent() const;
    bool sessionRunning() const { return sessionLine_ != 0 && matchCurrent(); }
    HistoryEdit& searchField() const { return *search_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Replaced { Nothing, Done, Refused, Unwritable };

    // DocumentObserver
    void viewMoved(DocumentView& view) override;
    void viewClosing(const DocumentView& view) override;
    void documentChanged(const VIEWED_DOCUMENT& document) override;
    void activeViewMayHaveChanged() override;
    /// When a view other than the last one is active, the session ends, the match is forgotten and
    /// the controls follow; false when it is the same view.
    bool followActiveView();

    void build();
    SearchTarget target() const;
    /// None when the search text holds a character that no document byte stands for.
    std::optional<SearchPattern> pattern() const;
    /// Runs one search from `walk`'s start (its range is filled in here); true when found.
    bool search(SearchWalk walk, bool respectSelection, bool detectSessionEnd);
    void found(const SearchTarget& target, const SearchMatch& match);
    void forget();
    /// Replaces the marked text of the current line with the Replace With text.
    Replaced replaceMark(SearchMatch& inserted);
    /// Replaces the current match and finds the next one of the session; false at its end.
    bool replaceAndFind();
    /// Replace All and Replace Rest: every step of the session, with the view's repaints held
    /// back until the end or until a message shows, so that the view paints once.
    void replaceToTheEnd();
    void releaseRepaints();
    void startSession(std::uint32_t line);
    /// Runs `command` with the expression compiled once, then gives the focus back to the view.
    /// A search that found nothing: the status line, and the box when the profile asks for it.
    void sayNotFound();
    void runCommand(const std::function<void()>& command);
    void focusView();
    void tabFrom(HistoryEdit* field, bool forward);
    void lineNumberEdited();
    void lineNumberEntered();
    void browseLineNumbers(bool older);
    void goToShownLine(const QString& number);
    void selectionBoxClicked();
    void markSelectedLines();

    std::function<SearchTarget()> activeTarget_;
    std::function<void(bool)> showRequest_;
    /// The active file as the bar last saw it (compared, never used; null once it closed):
    /// another one means the active view changed.
    const WindowDocumentView* lastFile_ = nullptr;
    /// While the bar itself moves the view (a search, a replace), it does not follow each step;
    /// it looks once when it is done.
    bool acting_ = false;
    std::unique_ptr<TextSearch> running_; ///< compiled for the command under way
    /// The match of the last search, also an empty one, where a session steps on from.
    SearchMatch last_;
    std::uint32_t matchLine_ = 0;
    int matchStart_ = 0;
    int matchEnd_ = 0;
    bool forward_ = true;
    std::uint32_t sessionLine_ = 0;
    bool selectionMode_ = false;
    std::uint32_t selectionFirst_ = 0;
    std::uint32_t selectionLast_ = 0;
    bool replaceWithTyped_ = false; ///< Replace With holds the user's own text, not the pattern's replacement
    bool replaceShown_ = false;
    /// Remembered line numbers of each open document view and the browse index into them.
    std::map<const WindowDocumentView*, std::vector<std::uint32_t>> lineNumbers_;
    int lineNumberIndex_ = -1;

    LineNumberBox* lineBox_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    HistoryEdit* search_ = nullptr;
    HistoryEdit* replacePattern_ = nullptr;
    HistoryEdit* replaceWith_ = nullptr;
    QPushButton* forwardButton_ = nullptr;
    QPushButton* backwardButton_ = nullptr;
    QPushButton* fromTopButton_ = nullptr;
    QPushButton* expandButton_ = nullptr;
    QPushButton* replaceButton_ = nullptr;
    QPushButton* findButton_ = nullptr;
    QPushButton* replaceAllButton_ = nullptr;
    QPushButton* replaceRestButton_ = nullptr;
    QCheckBox* caseBox_ = nullptr;
    QCheckBox* regularBox_ = nullptr;
    QCheckBox* codeOnlyBox_ = nullptr;
    QCheckBox* selectionBox_ = nullptr;
    QLabel* patternLabel_ = nullptr;
    QLabel* withLabel_ = nullptr;
    QFrame* replacePanel_ = nullptr;
    /// The view whose repaints a replace loop holds back, or null.
    QPointer<QWidget> heldView_;
};

} // namespace znl
