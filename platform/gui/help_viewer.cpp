// Opening the user guide with the desktop's URL handler.
#include "platform/gui/help_viewer.h"

#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"
#include "platform/gui/qt_text.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include <unistd.h>

namespace znl {

namespace {

/// The guide in a window of the program, for a desktop without a program that shows HTML.
void showInOwnWindow(const QUrl& url, QWidget* owner) {
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser(owner);
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QString::fromLatin1(kHelpWindowName));
        window->setWindowTitle(QStringLiteral("Zanola user guide"));
        window->setOpenExternalLinks(true);
        window->resize(760, 600);
    }
    window->setSource(url);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

bool openHelp(const std::string& homeDirectory, const char* topic, QWidget* owner) {
    const std::string path = joinPath(homeDirectory, kHelpFile);
    if (::access(path.c_str(), R_OK) != 0) {
        showError(format(kHelpMissingText, path.c_str()), owner);
        return false;
    }
    QUrl url = QUrl::fromLocalFile(toQString(path));
    if (topic)
        url.setFragment(QString::fromLatin1(topic));
    if (!QDesktopServices::openUrl(url))
        showInOwnWindow(url, owner);
    return true;
}

} // namespace znl
