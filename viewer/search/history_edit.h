// A text field of the search bar that remembers its earlier texts (Up older, Down newer).
#pragma once

#include "viewer/search/search_history.h"

#include <QLineEdit>

#include <optional>
#include <string>

namespace znl {

class HistoryEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit HistoryEdit(const char* objectName, QWidget* parent);

    SearchHistory& history() { return history_; }
    /// Adds the field's text to its history.
    void remember();
    /// The field's text as document bytes; none when a character has no byte there.
    std::optional<std::string> bytes() const;

signals:
    void entered();
    /// Tab (`forward`) or Shift+Tab.
    void tabbed(bool forward);
    void escaped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    SearchHistory history_;
    /// The last conversion: a replace session asks for the same text at every step.
    struct Conversion {
        QString text;
        std::optional<std::string> bytes;
    };
    mutable std::optional<Conversion> conversion_;
};

/// The line-number box: the active view's current line, edited to go to a line.
class LineNumberBox : public QLineEdit {
    Q_OBJECT

public:
    explicit LineNumberBox(QWidget* parent);
    bool editing() const { return editing_; }
    /// The number shown when the box got the focus.
    const QString& numberAtFocus() const { return atFocus_; }

signals:
    void entered();
    /// Up (`older`) or Down.
    void browsed(bool older);
    void escaped();
    void editingEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    bool editing_ = false;
    QString atFocus_;
};

} // namespace znl
