// The grep dialog "GrepDialog": the fields and options of a session, starting and cancelling its
// search, the results in list box 1000, and the modal and modeless ways of showing it.
#include "grep/grep_dialog.h"

#include "grep/grep_about.h"
#include "grep/grep_icon.h"
#include "grep/result_model.h"
#include "grep/result_texts.h"
#include "grep/search.h"
#include "grep/session.h"
#include "platform/core/paths.h"
#include "platform/core/ui.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/file_dialogs.h"
#include "platform/gui/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace znl::grep {

namespace {

constexpr const char* kDialogName = "ZNLGREPDLG";
constexpr const char* kCaption = "ZNL Grep";
constexpr int kDesignedWidth = 298; // dialog units of the client area, below the menu
constexpr int kDesignedHeight = 143;
constexpr int kListExtent = 1000; // pixels the list scrolls across
/// The pattern syntax in one line, shown over the pattern field and the "&RE" box.
const QString& patternSyntax() {
    static const QString text = QStringLiteral("With RE: %1; without RE the pattern is plain text")
                                    .arg(QString::fromLatin1(regex::kSyntaxSummary));
    return text;
}
/// How often the result list takes the lines a running search has found: often enough to look
/// live, seldom enough that showing the results costs far less than finding them.
constexpr std::chrono::milliseconds kListBatch{50};

enum Command : int { kAbout = 100, kExit = 200, kCancel = 300, kStart = 301, kBrowse = 302, kClear = 303 };

enum Control : int {
    kDoneButton = 1,
    kResultList = 1000,
    kCancelButton = 2000,
    kStartButton = 3000,
    kNoneRadio = 3100,
    kOnceRadio = 3101,
    kAllRadio = 3102,
    kRegexCheck = 3200,
    kCaseCheck = 3201,
    kRecurseCheck = 3202,
    kDirectoryField = 3300,
    kPatternField = 3301,
    kFiltersField = 3302,
    kSetButton = 3400,
    kBrowseButton = 3401,
    kFirstSearchControl = 3000, // 3000 up to 4000: disabled while a search runs
    kEndSearchControls = 4000,
};

/// How a control follows a wider dialog; all but the list move up with the block in a lower one.
enum class Follow { Stay, Widen, Move };

struct Place {
    int number;
    QRect units;
    Follow follow;
};

/// While the dialog runs a search in a loop for itself alone, the other windows get no input.
class InputForDialogOnly : public QObject {
public:
    explicit InputForDialogOnly(QWidget* dialog) : dialog_(dialog) { qApp->installEventFilter(this); }
    ~InputForDialogOnly() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::Close:
            if (auto* widget = qobject_cast<QWidget*>(receiver))
                return dialog_ && widget != dialog_ && !dialog_->isAncestorOf(widget);
            return false;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> dialog_;
};

class GrepDialog : public QDialog, public SessionObserver {
public:
    /// A modeless dialog is `owner`'s child window. A modal one has no parent, as disabling its owner
    /// would disable it too; it only stands above `modalOwner`.
    GrepDialog(Session& session, QWidget* owner, QWidget* modalOwner, std::function<void()> closeHandler)
        : QDialog(owner), session_(&session), modalOwner_(modalOwner), closeHandler_(std::move(closeHandler)) {
        setObjectName(kDialogName);
        setWindowTitle(kCaption);
        setWindowIcon(grepIcon());
        setFont(QFont("MS Sans Serif", 8));
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (session.minimizeBox)
            flags |= Qt::WindowMinimizeButtonHint;
        if (session.parentWindow)
            setParent(static_cast<QWidget*>(session.parentWindow), Qt::Widget);
        else
            setWindowFlags(flags);

        buildMenu();
        buildControls();
        session.dialogWindow = static_cast<QWidget*>(this); // clients read it as a QWidget*
        session.setObserver(this);
        QMetaObject::invokeMethod(this, [this] { finishInitialising(); }, Qt::QueuedConnection);
    }

    ~GrepDialog() override {
        if (!session_)
            return;
        Session& session = *session_;
        session.setObserver(nullptr);
        const QRect place = isWindow() ? normalGeometry() : geometry();
        if (place.isValid())
            session.placement = Placement{place.left(), place.top(), place.left() + place.width(),
                                          place.top() + place.height()};
        session.dialogWindow = nullptr;
        if (!session.modal)
            session.notify(kNotifyDestroyed); // last: the client may delete the session here
    }

    /// The session goes away before the dialog: nothing more of it may be touched.
    void detachSession() {
        if (session_)
            session_->setObserver(nullptr);
        session_ = nullptr;
    }

    /// Whether one of the dialog's own handlers is running further up the stack (it may have
    /// called the client, or opened a nested loop), so that the dialog must outlive it.
    bool handling() const { return handlerDepth_ > 0; }

    // The session's search reports here. While it runs, the list takes its new lines in batches;
    // otherwise each line shows at once.
    void resultsCleared() override {
        batchTimer_.stop();
        model_->cleared();
    }
    void resultAdded(std::size_t) override {
        if (!session_ || !session_->walk.working)
            showArrivedLines();
        else if (!batchTimer_.isActive())
            batchTimer_.start();
    }
    void workingChanged(bool working) override {
        if (!working)
            showArrivedLines();
        setEnabledStates(working);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        closeRequest();
    }

    /// Escape: as "&Done".
    void reject() override { doneCommand(); }

    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        placeClientArea();
        if (!layoutPosted_) {
            layoutPosted_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    layoutPosted_ = false;
                    layOut();
                },
                Qt::QueuedConnection);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Enter applies a typed directory; everywhere else it starts the search.
        if (watched == field(kDirectoryField) && event->type() == QEvent::FocusIn)
            button(kSetButton)->setDefault(true);
        else if (watched == field(kDirectoryField) && event->type() == QEvent::FocusOut)
            button(kStartButton)->setDefault(true);
        return QDialog::eventFilter(watched, event);
    }

private:
    void buildMenu() {
        menuBar_ = new QMenuBar(this);
        const struct {
            const char* popup;
            std::vector<std::pair<int, const char*>> items;
        } menus[] = {
            {"&File", {{kExit, "E&xit"}}},
            {"&Edit", {{kStart, "&Start"}, {kCancel, "&Cancel"}, {kBrowse, "&Browse Directory"}, {kClear, "C&lear"}}},
            {"&Help", {{kAbout, "&About"}}},
        };
        for (const auto& menu : menus) {
            QMenu* popup = menuBar_->addMenu(QString::fromLatin1(menu.popup));
            for (const auto& [number, text] : menu.items) {
                QAction* action = popup->addAction(QString::fromLatin1(text));
                action->setObjectName(QString::number(number));
                action->setData(number);
                connect(action, &QAction::triggered, this, [this, number = number] { command(number); });
                actions_[number] = action;
            }
        }
    }

    void buildControls() {
        client_ = new QWidget(this);
        const DialogUnits units(font());
        auto place = [&](QWidget* control, int number, QRect rect, Follow follow) {
            control->setObjectName(QString::number(number));
            control->setGeometry(units.rect(rect.x(), rect.y(), rect.width(), rect.height()));
            places_.push_back(Place{number, control->geometry(), follow});
        };
        auto label = [&](int number, const char* text, QRect rect) {
            auto* control = new QLabel(QString::fromLatin1(text), client_);
            control->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            place(control, number, rect, Follow::Stay);
        };
        auto edit = [&](int number, QRect rect) {
            place(new QLineEdit(client_), number, rect, Follow::Widen);
        };
        auto push = [&](int number, const char* text, QRect rect, std::function<void()> action) {
            auto* control = new QPushButton(QString::fromLatin1(text), client_);
            connect(control, &QPushButton::clicked, this, std::move(action));
            place(control, number, rect, Follow::Move);
        };
        auto radio = [&](int number, const char* text, QRect rect) {
            auto* control = new QRadioButton(QString::fromLatin1(text), client_);
            place(control, number, rect, Follow::Move);
        };
        auto check = [&](int number, const char* text, QRect rect) {
            place(new QCheckBox(QString::fromLatin1(text), client_), number, rect, Follow::Move);
        };

        label(3500, "Directory:", QRect(4, 6, 36, 8));
        edit(kDirectoryField, QRect(42, 4, 88, 12));
        push(kSetButton, "Se&t", QRect(134, 4, 32, 13), [this] { readFields(); });
        push(kBrowseButton, "&Browse", QRect(170, 4, 40, 13), [this] {
            command(kBrowse);
            readFields();
        });
        push(kStartButton, "&Start", QRect(254, 4, 40, 13), [this] { command(kStart); });
        label(3501, "Pattern:", QRect(4, 22, 36, 8));
        edit(kPatternField, QRect(42, 20, 88, 12));
        control(kPatternField)->setToolTip(patternSyntax());
        radio(kNoneRadio, "&None", QRect(134, 21, 38, 10));
        radio(kOnceRadio, "&Once", QRect(174, 21, 38, 10));
        radio(kAllRadio, "A&ll", QRect(214, 21, 32, 10));
        push(kCancelButton, "&Cancel", QRect(254, 20, 40, 13), [this] { command(kCancel); });
        label(3502, "Filters:", QRect(4, 38, 36, 8));
        edit(kFiltersField, QRect(42, 36, 88, 12));
        check(kRegexCheck, "&RE", QRect(134, 37, 30, 10));
        control(kRegexCheck)->setToolTip(patternSyntax());
        check(kCaseCheck, "C&ase", QRect(166, 37, 38, 10));
        check(kRecurseCheck, "Rec&urse", QRect(206, 37, 46, 10));
        push(kDoneButton, "&Done", QRect(254, 36, 40, 13), [this] { doneCommand(); });

        model_ = new ResultModel(session_->results, this);
        model_->setRowSize(QSize(kListExtent, fontMetrics().height() + 2));
        list_ = new QListView(client_);
        list_->setModel(model_);
        list_->setUniformItemSizes(true);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        place(list_, kResultList, QRect(4, 54, 290, 85), Follow::Widen);
        connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    if (session_)
                        session_->results.select(current.isValid() ? current.row() : kNoSelection);
                });
        connect(list_, &QListView::doubleClicked, this, [this] { reportPick(); });
        batchTimer_.setSingleShot(true);
        batchTimer_.setInterval(kListBatch);
        connect(&batchTimer_, &QTimer::timeout, this, [this] { showArrivedLines(); });

        button(kStartButton)->setDefault(true);
        field(kDirectoryField)->installEventFilter(this);
        designedClient_ = QSize(units.x(kDesignedWidth), units.y(kDesignedHeight));
        resize(designedClient_.width(), designedClient_.height() + menuBar_->sizeHint().height());
    }

    /// The menu across the top, the controls' area below it.
    void placeClientArea() {
        const int menuHeight = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width(), menuHeight);
        client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
    }

    QWidget* control(int number) const { return client_->findChild<QWidget*>(QString::number(number)); }
    QLineEdit* field(int number) const { return static_cast<QLineEdit*>(control(number)); }
    QPushButton* button(int number) const { return static_cast<QPushButton*>(control(number)); }
    QAbstractButton* option(int number) const { return static_cast<QAbstractButton*>(control(number)); }

    /// Shows the dialog once everything of its creation is done.
    void finishInitialising() {
        if (!session_)
            return;
        setEnabledStates(session_->walk.working);
        fillFields();
        field(kDirectoryField)->setFocus();
        placeClientArea();
        layOut();
        const Placement& placement = session_->placement;
        if (!placement.empty())
            setGeometry(placement.left, placement.top, placement.right - placement.left,
                        placement.bottom - placement.top);
        if (modalOwner_ && modalOwner_->windowHandle()) {
            create();
            windowHandle()->setTransientParent(modalOwner_->windowHandle());
        }
        show();
    }

    /// The list keeps its left edge and its margins to the right and bottom; the controls above
    /// it move across with a wider dialog and up with a lower one, never beyond their designed places.
    void layOut() {
        const int width = client_->width();
        const int height = client_->height();
        const int across = std::max(0, width - designedClient_.width());
        const int up = std::min(0, height - designedClient_.height());
        for (const Place& place : places_) {
            QWidget* widget = control(place.number);
            QRect rect = place.units;
            if (place.number == kResultList) {
                const int rightMargin = designedClient_.width() - (rect.x() + rect.width());
                const int bottomMargin = designedClient_.height() - (rect.y() + rect.height());
                rect.moveTop(rect.y() + up);
                rect.setWidth(width - rightMargin - rect.x());
                rect.setHeight(height - bottomMargin - rect.y());
            } else if (place.follow == Follow::Widen) {
                rect.adjust(0, up, across, up);
            } else {
                rect.translate(place.follow == Follow::Move ? across : 0, up);
            }
            widget->setGeometry(rect);
        }
    }

    /// The lines found since the last batch join the list in one insertion, and the selection
    /// follows them once: moving it lays the list out again.
    void showArrivedLines() {
        batchTimer_.stop();
        if (model_->showArrived())
            followSelection();
    }

    void followSelection() {
        if (!session_ || session_->results.selected() == kNoSelection)
            return;
        const QModelIndex row = model_->index(static_cast<int>(session_->results.selected()));
        list_->setCurrentIndex(row);
        list_->scrollTo(row);
    }

    void setEnabledStates(bool working) {
        for (const Place& place : places_)
            if (place.number >= kFirstSearchControl && place.number < kEndSearchControls)
                control(place.number)->setEnabled(!working);
        button(kCancelButton)->setEnabled(working);
        button(kDoneButton)->setEnabled(!working);
        for (int number : {kStart, kBrowse, kClear, kExit})
            actions_[number]->setEnabled(!working);
        actions_[kCancel]->setEnabled(working);
    }

    void fillFields() {
        Session& session = *session_;
        const int type = session.searchType == kSearchNone   ? kNoneRadio
                         : session.searchType == kSearchOnce ? kOnceRadio
                                                             : kAllRadio;
        option(type)->setChecked(true);
        option(kRegexCheck)->setChecked(session.regularExpression);
        option(kCaseCheck)->setChecked(session.caseSensitive);
        option(kRecurseCheck)->setChecked(session.recurse);
        if (session.pattern)
            field(kPatternField)->setText(toQString(*session.pattern));
        if (session.filters)
            field(kFiltersField)->setText(toQString(*session.filters));
        showDirectory();
    }

    void readFields() {
        if (!session_)
            return;
        Session& session = *session_;
        session.searchType = option(kNoneRadio)->isChecked()   ? kSearchNone
                             : option(kOnceRadio)->isChecked() ? kSearchOnce
                                                               : kSearchAll;
        session.regularExpression = option(kRegexCheck)->isChecked();
        session.caseSensitive = option(kCaseCheck)->isChecked();
        session.recurse = option(kRecurseCheck)->isChecked();
        session.setPattern(fromQString(field(kPatternField)->text()).c_str());
        session.setFilters(fromQString(field(kFiltersField)->text()).c_str());
        session.setDirectory(fromQString(field(kDirectoryField)->text()).c_str());
        showDirectory();
    }

    void showDirectory() {
        const char* directory = textOf(session_->directory);
        field(kDirectoryField)->setText(toQString(directory));
        session_->results.add(currentDirectoryLine(directory));
        field(kDirectoryField)->selectAll();
    }

    void command(int number) {
        if (!session_)
            return;
        const Handling handling(handlerDepth_);
        switch (number) {
        case kAbout:
            if (showGrepAbout(this) == kAboutZanola && session_)
                session_->regex.about(this, 0);
            break;
        case kExit:
            postCloseRequest();
            break;
        case kCancel:
            list_->setFocus();
            cancelSearch(*session_);
            break;
        case kStart:
            readFields();
            list_->setFocus();
            runSearch(startSearch(*session_));
            break;
        case kBrowse: {
            std::string directory = textOf(session_->directory);
            if (askDirectory(this, directory, kMaxPath) && session_) {
                session_->setDirectory(directory.c_str());
                showDirectory();
            }
            break;
        }
        case kClear:
            if (!session_->walk.working) {
                session_->results.clear();
                showDirectory();
            }
            break;
        default:
            break;
        }
    }

    /// Runs a started search in the dialog's own loop unless the client gives the slices. Each
    /// round takes the pending events, then gives one slice, which works for a few milliseconds.
    void runSearch(std::uint16_t mode) {
        if (mode == kRunRefused || mode == kRunBySlices)
            return;
        QPointer<GrepDialog> self(this);
        std::optional<InputForDialogOnly> onlyThisDialog;
        if (mode != kRunAllWindows)
            onlyThisDialog.emplace(this);
        while (self && session_ && session_->walk.working) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!self || !session_)
                return;
            timeSlice(*session_);
        }
    }

    void reportPick() {
        if (!session_)
            return;
        const Handling handling(handlerDepth_);
        if (const auto picked = session_->results.picked()) {
            const std::string path = picked->path; // valid for the whole call, whatever the client does
            session_->notify(kNotifyPicked, picked->line, reinterpret_cast<std::intptr_t>(path.c_str()));
        }
    }

    /// "&Done", Escape: the fields go into the session, then the dialog asks to close.
    void doneCommand() {
        readFields();
        postCloseRequest();
    }

    void postCloseRequest() {
        QMetaObject::invokeMethod(this, [this] { closeRequest(); }, Qt::QueuedConnection);
    }

    /// Refused with a beep while a search runs. A modal dialog ends its loop, which destroys it;
    /// a modeless one is destroyed once the event that asked has been handled.
    void closeRequest() {
        if (session_ && session_->walk.working) {
            ui().beep();
            return;
        }
        if (closeHandler_)
            closeHandler_();
        else
            deleteLater();
    }

    struct Handling {
        explicit Handling(int& depth) : depth_(depth) { ++depth_; }
        ~Handling() { --depth_; }
        int& depth_;
    };

    Session* session_;
    QPointer<QWidget> modalOwner_;
    int handlerDepth_ = 0;
    std::function<void()> closeHandler_;
    QMenuBar* menuBar_ = nullptr;
    QWidget* client_ = nullptr;
    ResultModel* model_ = nullptr;
    QListView* list_ = nullptr;
    std::map<int, QAction*> actions_;
    std::vector<Place> places_; ///< designed places in pixels, in creation order
    QSize designedClient_;
    bool layoutPosted_ = false;
    QTimer batchTimer_;
};

bool haveApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

bool runModalDialog(Session& session, void* owner, bool minimizeBox, bool startAtOnce) {
    if (!haveApplication())
        return false;
    QPointer<QWidget> ownerWindow = owner ? static_cast<QWidget*>(owner)->window() : nullptr;
    session.modal = true;
    session.parentWindow = nullptr;
    session.minimizeBox = minimizeBox;
    QEventLoop loop;
    QPointer<GrepDialog> dialog = new GrepDialog(session, nullptr, ownerWindow, [&loop] { loop.quit(); });
    QObject::connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (ownerWindow)
        ownerWindow->setEnabled(false);
    if (startAtOnce)
        QMetaObject::invokeMethod(
            dialog, [dialog] { dialog->findChild<QPushButton*>(QString::number(kStartButton))->click(); },
            Qt::QueuedConnection);
    loop.exec();
    if (ownerWindow) {
        ownerWindow->setEnabled(true);
        ownerWindow->activateWindow();
        ownerWindow->setFocus();
    }
    delete dialog.data();
    return true;
}

void* createModelessDialog(Session& session, void* owner, void* parent, bool minimizeBox) {
    if (!haveApplication())
        return nullptr;
    session.modal = false;
    session.parentWindow = parent;
    session.minimizeBox = minimizeBox;
    return static_cast<QWidget*>(new GrepDialog(session, static_cast<QWidget*>(owner), nullptr, nullptr));
}

void destroyDialog(Session& session) {
    if (auto* dialog = static_cast<GrepDialog*>(static_cast<QWidget*>(session.dialogWindow))) {
        dialog->detachSession();
        session.dialogWindow = nullptr;
        // At once, as a client may unload the library right after; only a dialog whose own handler
        // called the client waits until that handler has returned.
        if (dialog->handling()) {
            dialog->hide();
            dialog->deleteLater();
        } else {
            delete dialog;
        }
    }
}

} // namespace znl::grep
