// The in-place line editor of a view window: one line edited in an edit control laid over its row.
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <string>

namespace znl {

class CommandRegistry;
class DocumentView;
class ViewWindowBase;

inline constexpr const char* kLineEditorName = "1234";
inline constexpr const char* kEditorBusyText = "The file is being preprocessed: the line can be changed when the run has ended.";
inline constexpr const char* kEditorCharacterText = "The line holds a character that the file cannot store: %s";

/// A child of the view's text pane, in the style font at the device's size, hidden while closed.
/// Every line change goes through the view's `DocumentView`, so the other views and the titles
/// follow. A text that the document refuses is never lost: the editor stays open with it and a
/// message says why.
class LineEditor : public QLineEdit {
    Q_OBJECT

public:
    /// The editor of `view`, made on first use.
    static LineEditor& of(ViewWindowBase& view);
    /// Closes every open editor of the program, writing modified texts back. False when a
    /// document refused one (that editor stays open): whatever wanted to act must not act now.
    static bool commitAll();
    /// Whether an editor of the program is open.
    static bool anyOpen();
    /// Told after each change an editor wrote into its view's document.
    static void setEditedHandler(std::function<void(DocumentView&)> handler);

    explicit LineEditor(ViewWindowBase& view);
    ~LineEditor() override;

    /// Makes `line` current and edits it with the caret before character `caret` (from 0).
    void openAt(int line, int caret);
    /// The editor opened on `line` once the event that asks for it has been handled.
    void postOpen(int line, int caret);
    /// Edits the empty line just inserted at `line`, which Escape takes away again while it is
    /// untouched.
    void openOnNewLine(int line);
    enum class Closed { NotOpen, Done, Refused };
    /// Writes a modified text back (a refusal keeps the editor open and says why), hides the
    /// editor and, with `focusDocumentWindow`, gives the focus back to the document window.
    Closed close(bool focusDocumentWindow);
    bool isOpen() const { return open_; }
    int editedLine() const { return line_; }
    /// Keeps the editor over its row after the text scrolled.
    void follow();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The text to write back, or false after the message that says why it cannot be.
    bool textToWrite(std::string& bytes);
    /// Closes before a key's step; the document to take it, or null when there is none or the
    /// document refused the edited text.
    DocumentView* closeForStep();
    /// Enter: the line is cut at the caret, the rest becoming the next line.
    void split();
    /// Escape: closes, writing a typed text back; an untouched new line goes again.
    void escape();
    void moveTo(int line, int caret);
    void joinBackward();
    void joinForward();
    DocumentView* document() const;
    int lineLength(int line) const;
    /// Tells the edited handler that `shown` took a change.
    static void edited(DocumentView& shown);

    ViewWindowBase& view_;
    int line_ = 0;
    bool open_ = false;
    bool newLine_ = false; ///< the edited line is empty and was just inserted for editing
    bool closing_ = false; ///< a close under way: the focus its message box takes is no new close
};

/// Edit Line, Insert Line and Add Line for the view window of the active document window.
void installLineEditorCommands(CommandRegistry& registry);

} // namespace znl
