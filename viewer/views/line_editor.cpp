// The line editor: opening over a row, writing back, and the keys that split, join and move.
#include "viewer/views/line_editor.h"

#include "document/viewed_document.h"
#include "platform/core/message_boxes.h"
#include "platform/gui/device_context.h"
#include "platform/gui/qt_text.h"
#include "text/line_store.h"
#include "text/text_file.h"
#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/document_view.h"
#include "viewer/document_layer/window_document_view.h"
#include "viewer/shell/command_registry.h"
#include "viewer/shell/commands.h"
#include "viewer/views/text_window.h"
#include "viewer/views/view_style.h"
#include "viewer/views/view_window_base.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <vector>

namespace znl {

namespace {

// Edits one line of a view in a text box laid over its row and writes the result back into the
// document. openAt() loads the stored text and close() stores a changed one; leaving the line by
// key, by focus or by closing the window goes through close(), so a refused text holds the editor
// where it is. The keys that split, join or move close the editor, change the document, then queue
// a reopening for after the key event. A program-wide list of editors lets commitAll() close them
// together, and one shared handler hears of the changes written.
inline constexpr const char* kEditorTooManyLinesText = "The file holds as many lines as it can: no line can be added.";

/// Every editor of the program, for `commitAll`.
std::vector<LineEditor*>& editors() {
    // The pointers do not own: an editor adds itself in its constructor and removes itself in its
    // destructor, so the list names just the editors that exist.
    static std::vector<LineEditor*> all;
    return all;
}

/// The text of `line` as bytes, "" when there is none.
std::string lineBytes(DocumentView& document, int line) {
    TEXT_FILE* file = document.document().file();
    const char* text = file ? file->lineText(static_cast<std::uint32_t>(line)) : nullptr;
    // An empty line and a missing one look the same to the caller.
    return text ? text : "";
}

/// Says why the document refused to add a line (`adding`) or to join two lines.
void explainRefusal(DocumentView& document, bool adding, QWidget* owner) {
    // The order matters: a busy document is reported first, the line limit counts just for an
    // added line, and what remains is put down to memory.
    if (document.documentBusy())
        showError(kEditorBusyText, owner);
    else if (adding && document.document().file()->lineCount() >= LINE_STORE::kMaxLines)
        showError(kEditorTooManyLinesText, owner);
    else
        showOutOfMemory(owner);
}

} // namespace

LineEditor& LineEditor::of(ViewWindowBase& view) {
    QWidget* pane = view.textWindow().viewport();
    // The object name set in the constructor is the key of this lookup, so a pane keeps one editor
    // however often it is asked for. The pane is the Qt parent of a new editor and deletes it.
    if (auto* editor = pane->findChild<LineEditor*>(QString::fromLatin1(kLineEditorName), Qt::FindDirectChildrenOnly))
        return *editor;
    return *new LineEditor(view);
}

namespace {
std::function<void(DocumentView&)>& editedHandler() {
    static std::function<void(DocumentView&)> handler;
    return handler;
}
} // namespace

bool LineEditor::anyOpen() {
    return std::any_of(editors().begin(), editors().end(), [](const LineEditor* editor) { return editor->open_; });
}

void LineEditor::setEditedHandler(std::function<void(DocumentView&)> handler) { editedHandler() = std::move(handler); }

void LineEditor::edited(DocumentView& shown) {
    if (editedHandler())
        editedHandler()(shown);
}

bool LineEditor::commitAll() {
    // The loop runs over a copy because close() can call the edited handler, and code run from
    // there could change the list. Editors that are not open are passed over. After a refusal,
    // those closed earlier in the loop stay closed with their texts written.
    for (LineEditor* editor : std::vector<LineEditor*>(editors()))
        if (editor->close(false) == Closed::Refused)
            return false;
    return true;
}

LineEditor::LineEditor(ViewWindowBase& view) : QLineEdit(view.textWindow().viewport()), view_(view) {
    setObjectName(QString::fromLatin1(kLineEditorName));
    // No limit of its own (Qt's default would cut a long line when it opens): the write-back
    // refuses a line the file cannot hold, with the message.
    setMaxLength(std::numeric_limits<int>::max());
    hide();
    editors().push_back(this);
    TextWindow& pane = view.textWindow();
    connect(pane.horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow(); });
    connect(pane.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { follow(); });
    // Closing the document window asks the editor first, as switching away from it does.
    if (QWidget* window = view.parentWidget())
        window->installEventFilter(this);
}

LineEditor::~LineEditor() { std::erase(editors(), this); }

DocumentView* LineEditor::document() const { return view_.useDocument(); }

int LineEditor::lineLength(int line) const {
    DocumentView* shown = document();
    return shown ? static_cast<int>(lineBytes(*shown, line).size()) : 0;
}

void LineEditor::openAt(int line, int caret) {
    // The text still being edited must be stored before line_ changes, since close() writes to
    // line_.
    if (close(false) == Closed::Refused)
        return;
    newLine_ = false;
    DocumentView* shown = document();
    if (!shown || !shown->document().file())
        return;
    if (view_.lineCount() > 0)
        shown->goToLine(static_cast<std::uint32_t>(line), DocumentView::kCentre);
    line_ = line;
    shown->clearSelection();
    view_.scrollTo(1, 0);

    QFont font;
    {
        // The inner block ends the prepared context before the widget is placed and shown; the
        // font is copied out of it first.
        const PreparedContext dc(view_);
        if (!dc)
            return;
        dc->selectFont(view_.style().font());
        font = dc->deviceFont();
    }

    const int lineHeight = view_.lineHeightPixels();
    const int width = (shown->document().file()->maximumWidth() + 1) * view_.charWidthPixels();
    setGeometry(0, (line - view_.firstVisibleLine()) * lineHeight - 3,
                std::max(width, view_.textWindow().viewport()->width()), lineHeight + 6);
    setFont(font);
    setText(fromWindows1252(lineBytes(*shown, line))); // also forgets the undo steps
    setModified(false);
    // A caret beyond the end, as when moving from a long line to a short one, ends up at the end
    // of the text.
    setCursorPosition(std::max(caret, 0));
    // From here on close() and follow() act on the editor. The flag is set before setFocus(),
    // which can run the focus handlers of other widgets.
    open_ = true;
    show();
    setFocus(Qt::OtherFocusReason);
}

void LineEditor::postOpen(int line, int caret) {
    // The queued call runs from the event loop, after the current key event has returned. With
    // this editor as its context, Qt drops the call if the editor is destroyed first.
    QMetaObject::invokeMethod(this, [this, line, caret] { openAt(line, caret); }, Qt::QueuedConnection);
}

void LineEditor::openOnNewLine(int line) {
    openAt(line, 0);
    // openAt() clears the flag, so it has to be set afterwards.
    newLine_ = open_;
}

void LineEditor::escape() {
    // Escape on the empty line that Enter, Insert Line or Add Line just made takes it away
    // again: Enter then Escape leaves the text as it was before Enter.
    const bool untouchedNewLine = newLine_ && !isModified() && text().isEmpty();
    const int line = line_;
    if (close(true) != Closed::Done || !untouchedNewLine)
        return;
    if (DocumentView* shown = document(); shown && shown->deleteLine(static_cast<std::uint32_t>(line))) {
        edited(*shown);
        shown->goToLine(static_cast<std::uint32_t>(std::max(line - 1, 1)), DocumentView::kScrollIntoView);
    }
}

bool LineEditor::textToWrite(std::string& bytes) {
    DocumentView* shown = document();
    // A false return has already shown its message, so close() adds none, and bytes is left as it
    // was.
    if (shown && shown->documentBusy()) {
        showError(kEditorBusyText, this);
        return false;
    }
    const std::optional<std::string> stored = toWindows1252(text());
    if (!stored) {
        // The conversion failed as a whole, so the characters are tried singly to name the first
        // that does not fit.
        for (const QChar character : text())
            if (!toWindows1252(QString(character))) {
                showError(format(kEditorCharacterText, QString(character).toUtf8().constData()), this);
                break;
            }
        return false;
    }
    bytes = *stored;
    return true;
}

LineEditor::Closed LineEditor::close(bool focusDocumentWindow) {
    // A call made while a close is under way, such as the one from focusOutEvent() when a message
    // box opens, answers Refused and changes nothing.
    if (!open_ || closing_)
        return open_ ? Closed::Refused : Closed::NotOpen;
    closing_ = true;
    Closed result = Closed::Done;
    // An unmodified text closes without touching the document, so the edited handler is not told.
    if (isModified()) {
        DocumentView* shown = document();
        std::string bytes;
        if (!textToWrite(bytes)) {
            result = Closed::Refused;
        } else if (shown && !shown->replaceLine(static_cast<std::uint32_t>(line_), bytes.c_str())) {
            showOutOfMemory(this);
            result = Closed::Refused;
        } else if (shown) {
            edited(*shown);
        }
    }
    if (result == Closed::Done) {
        // Cleared before hide(), which can take the focus away and re-enter through
        // focusOutEvent(); that call then finds nothing open.
        open_ = false;
        hide();
        setFont(QFont());
        if (focusDocumentWindow)
            view_.textWindow().setFocus(Qt::OtherFocusReason);
    }
    closing_ = false;
    return result;
}

DocumentView* LineEditor::closeForStep() {
    return close(false) == Closed::Refused ? nullptr : document();
}

void LineEditor::follow() {
    // Columns count from 1. With characters 8 pixels wide and column 4 leftmost, the box moves to
    // x = 8 * (1 - 4) = -24. The vertical sum must match the one in openAt().
    if (open_)
        move(view_.charWidthPixels() * (1 - view_.firstVisibleColumn()),
             view_.lineHeightPixels() * (line_ - view_.firstVisibleLine()) - 3);
}

void LineEditor::split() {
    const int caret = cursorPosition();
    const int line = line_;
    DocumentView* shown = closeForStep();
    if (!shown)
        return;
    // Read back from the document after the close, so it includes what was just typed.
    const std::string text = lineBytes(*shown, line);
    // A caret position can serve as a byte offset because Windows-1252 stores one byte per
    // character. "abcdef" cut at 2 leaves "ab" and puts "cdef" on the next line.
    const auto cut = static_cast<std::size_t>(caret);
    // The tail goes in first and the line is cut only when that worked, so a refusal loses nothing.
    const std::string tail = cut < text.size() ? text.substr(cut) : std::string();
    if (!shown->insertLine(false, static_cast<std::uint32_t>(line), tail.c_str())) {
        explainRefusal(*shown, true, this);
        return;
    }
    // With the caret at the end there is nothing to cut. If the cut fails, the inserted tail is
    // deleted again, or its text would stand in the file twice.
    if (cut < text.size() && !shown->replaceLine(static_cast<std::uint32_t>(line), text.substr(0, cut).c_str())) {
        shown->deleteLine(static_cast<std::uint32_t>(line + 1));
        explainRefusal(*shown, false, this);
        return;
    }
    edited(*shown);
    shown->goToLine(static_cast<std::uint32_t>(line + 1), DocumentView::kScrollIntoView);
    // An empty tail makes a new line that Escape may remove; a tail with text must stay, so it is
    // opened the ordinary way.
    if (tail.empty())
        QMetaObject::invokeMethod(this, [this, line] { openOnNewLine(line + 1); }, Qt::QueuedConnection);
    else
        postOpen(line + 1, 0);
}

void LineEditor::moveTo(int line, int caret) {
    DocumentView* shown = closeForStep();
    if (!shown)
        return;
    shown->goToLine(static_cast<std::uint32_t>(line), DocumentView::kScrollIntoView);
    // The editor reopens on the line the document reports as current after the move, not simply on
    // the one asked for.
    postOpen(shown->currentLine(), caret);
}

void LineEditor::joinBackward() {
    const int previous = line_ - 1;
    DocumentView* shown = closeForStep();
    if (!shown)
        return;
    // Measured before the join, the length marks the seam: "abc" joined with "def" gives "abcdef"
    // with the caret at 3.
    const int length = lineLength(previous);
    if (!shown->joinLines(static_cast<std::uint32_t>(previous))) {
        explainRefusal(*shown, false, this);
        return;
    }
    edited(*shown);
    shown->goToLine(static_cast<std::uint32_t>(previous), DocumentView::kScrollIntoView);
    postOpen(previous, length);
}

void LineEditor::joinForward() {
    const int line = line_;
    DocumentView* shown = closeForStep();
    if (!shown)
        return;
    // The line keeps its number, and its old length puts the caret in front of the text that came
    // up from below.
    const int length = lineLength(line);
    if (!shown->joinLines(static_cast<std::uint32_t>(line))) {
        explainRefusal(*shown, false, this);
        return;
    }
    edited(*shown);
    postOpen(line, length);
}

void LineEditor::keyPressEvent(QKeyEvent* event) {
    // With a selection, Enter, Backspace and Delete go to QLineEdit and do not split or join.
    const bool plain = !hasSelectedText();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain) {
            split();
            return;
        }
        break;
    case Qt::Key_Escape: escape(); return;
    case Qt::Key_Up:
        if (line_ <= 1)
            ui().beep();
        else
            moveTo(line_ - 1, cursorPosition());
        return;
    case Qt::Key_Down:
        if (line_ >= view_.lineCount())
            ui().beep();
        else
            moveTo(line_ + 1, cursorPosition());
        return;
    case Qt::Key_Backspace:
        if (plain && cursorPosition() == 0 && line_ > 1) {
            joinBackward();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (plain && cursorPosition() == text().size() && line_ < view_.lineCount()) {
            joinForward();
            return;
        }
        break;
    default: break;
    }
    QLineEdit::keyPressEvent(event);
    // The caret's column and a few to its right stay in view, two to its left.
    int column = cursorRect().x() / std::max<int>(1, view_.charWidthPixels());
    // A caret at x = 80 with 8-pixel characters gives 10 and asks for columns 8 to 14; at x = 16
    // it gives 2, which becomes 1.
    column = column >= 3 ? column - 2 : 1;
    view_.ensureColumnsVisible(column, column + 6, false);
}

void LineEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The focus has already gone elsewhere, so close() must not pull it back to the document
    // window.
    close(false);
}

bool LineEditor::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the event from the window, which stays open with the refused text.
    // After a successful close the event goes on as usual.
    if (event->type() == QEvent::Close && close(false) == Closed::Refused) {
        event->ignore();
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}

namespace {

/// The view window of the active document window and its file, when a file is loaded there.
ViewWindowBase* editableView(const CommandContext& context) {
    if (!context.file || !context.file->document().file())
        return nullptr;
    // A view of another kind gives null, which the commands take as nothing to open.
    return dynamic_cast<ViewWindowBase*>(context.view);
}

} // namespace

void installLineEditorCommands(CommandRegistry& registry) {
    registry.add(command::EditLine, {.run = [](const CommandContext& context) {
                                         if (ViewWindowBase* view = editableView(context))
                                             LineEditor::of(*view).openAt(context.file->currentLine(), 0);
                                     }});
    registry.add(command::InsertLine, {.run = [](const CommandContext& context) {
                                           ViewWindowBase* view = editableView(context);
                                           const std::uint32_t line = context.file->currentLine();
                                           if (view && context.file->insertLine(true, line, ""))
                                               LineEditor::of(*view).openOnNewLine(context.file->currentLine());
                                       }});
    registry.add(command::AddLine, {.run = [](const CommandContext& context) {
                                        ViewWindowBase* view = editableView(context);
                                        const std::uint32_t line = context.file->currentLine();
                                        if (!view || !context.file->insertLine(false, line, ""))
                                            return;
                                        // The new line goes in after the current one, so line + 1
                                        // has to be made current before the editor opens there.
                                        context.file->goToLine(static_cast<std::uint32_t>(line + 1),
                                                               DocumentView::kScrollIntoView);
                                        LineEditor::of(*view).openOnNewLine(context.file->currentLine());
                                    }});
}

} // namespace znl
