// Opening the user guide with the desktop's URL handler.
#include "platform/gui/help_viewer.h"

#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"
#include "platform/gui/qt_text.h"

#include <QDesktopServices>
#include <QUrl>

#include <unistd.h>

namespace znl {

// Checks that the guide is readable before handing it to the desktop, because a true result from
// openUrl means only that the request was passed on, not that the page appeared.
bool openHelp(const std::string& homeDirectory, const char* topic, QWidget* owner) {
    const std::string path = joinPath(homeDirectory, kHelpFile);
    if (::access(path.c_str(), R_OK) != 0) {
        showError(format(kHelpMissingText, path.c_str()), owner);
        return false;
    }
    // The fragment is set separately, so a '#' in the path stays part of the path.
    QUrl url = QUrl::fromLocalFile(toQString(path));
    if (topic)
        url.setFragment(QString::fromLatin1(topic));
    if (QDesktopServices::openUrl(url))
        return true;
    showError(format(kHelpNotShownText, path.c_str()), owner);
    return false;
}

} // namespace znl
