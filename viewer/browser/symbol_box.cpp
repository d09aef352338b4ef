// The symbol box: placement over the clicked row, dragging, its menu and its lifetime.
#include "viewer/browser/symbol_box.h"

#include "viewer/document_layer/document_view.h"
#include "viewer/browser/symbol_details_pane.h"
#include "viewer/views/view_window_base.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace znl {

namespace {

// Shows the details of one symbol in a small floating window that goes away once it loses
// activation or the user has chosen where to go. The facts are taken once, on construction, while
// the view's document may change its table later. Therefore the menu and the jumps first ask
// stillValid, which closes the box when the symbol has left the table.
const SYMBOL_TABLE* shownTable(const ViewWindowBase& view) {
    const DocumentView* shown = view.document();
    return shown ? shown->document().symbols() : nullptr;
}

} // namespace

SymbolBox::SymbolBox(ViewWindowBase& view, const SYMBOL& symbol, RealLine line, PlaceHandler goTo)
    : QWidget(&view, Qt::Tool | Qt::FramelessWindowHint),
      view_(view),
      symbol_(ConstSymbolRef::share(&symbol)),
      goTo_(std::move(goTo)),
      details_(new SymbolDetailsPane(this)) {
    setObjectName(QStringLiteral("symbolbox"));
    // close() also deletes the box, so whoever keeps a pointer to it needs one that notices, such
    // as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    if (const SYMBOL_TABLE* table = shownTable(view))
        facts_ = symbolFacts(*table, symbol, line.number);
    details_->show(facts_);
    details_->onChainItemChosen([this](const ChainItem& item) {
        if (stillValid()) {
            goTo_(view_, {symbol_, PositionKind::Definition, item.depth});
            close();
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(details_);
    resize(320, 180);
}

QPoint SymbolBox::placement(QSize box, QSize pane, QPoint mouse, int lineHeight) {
    // Distance of the mouse from the top of its row; a line height of 0 must not reach the
    // division.
    const int row = lineHeight > 0 ? mouse.y() % lineHeight : 0;
    int x = mouse.x() - box.width() / 2;
    // std::clamp needs an upper bound not below the lower one, so a box wider than the pane is
    // handled apart.
    x = box.width() > pane.width() ? 0 : std::clamp(x, 0, pane.width() - box.width());
    // With a box 180 high, rows of 16 and the mouse at 250, row is 10 and y is 60, so the box ends
    // at 240, where the clicked row starts.
    int y = mouse.y() - box.height() - row; // just above the clicked row
    if (y < 0) {
        // With the mouse at 50, y would be -132; the box goes to 64 instead, where the next row
        // starts.
        y = mouse.y() + lineHeight - row; // just below it
        if (y + box.height() > pane.height())
            y = 0;
    }
    return {x, y};
}

void SymbolBox::showAt(QWidget& pane, QPoint mouse, int lineHeight) {
    // The box is a window of its own, so it is moved in screen coordinates.
    move(pane.mapToGlobal(placement(size(), pane.size(), mouse, lineHeight)));
    show();
    // Only an active window can later be deactivated, which is what closes the box.
    activateWindow();
}

bool SymbolBox::stillValid() {
    const SYMBOL_TABLE* table = shownTable(view_);
    if (table && holdsSymbol(*table, *symbol_.get()))
        return true;
    // Qt defers the deletion to the event loop, so the caller can still return through this
    // object.
    close();
    return false;
}

void SymbolBox::goTo(PositionKind kind) {
    if (!stillValid())
        return;
    goTo_(view_, {symbol_, kind});
    close();
}

bool SymbolBox::event(QEvent* event) {
    // A box already hidden needs no further close.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        // Posted, so that a menu of the box or a click into it finishes first.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void SymbolBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        showMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove(); // the borderless box is dragged by any point
    QWidget::mousePressEvent(event);
}

void SymbolBox::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so it is shrunk to keep
    // the right and bottom edges inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SymbolBox::showMenu(QPoint global) {
    if (!stillValid())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("symbolboxmenu"));
    QAction* definition = menu.addAction(QStringLiteral("Go To Definition"));
    definition->setObjectName(QStringLiteral("1000"));
    definition->setEnabled(facts_.hasDefinition);
    QAction* undefinition = menu.addAction(QStringLiteral("Go To Undefinition"));
    undefinition->setObjectName(QStringLiteral("1001"));
    undefinition->setEnabled(facts_.hasUndefinition);
    QAction* closing = menu.addAction(QStringLiteral("Close"));
    closing->setObjectName(QStringLiteral("1002"));
    // Null when the menu is dismissed, and then nothing happens. goTo checks the symbol again, as
    // the menu runs an event loop of its own.
    QAction* chosen = menu.exec(global);
    if (chosen == definition)
        goTo(PositionKind::Definition);
    else if (chosen == undefinition)
        goTo(PositionKind::Undefinition);
    else if (chosen == closing)
        close();
}

} // namespace znl
