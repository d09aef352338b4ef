// Reading dropped file URLs.
#include "viewer/shell/dropped_files.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace znl {

// Turns dropped URLs into local paths, skipping those that are not local files. Both drag handlers
// rely on this one filter, so a drag is accepted on entry and on drop by the same test, and an
// empty list leaves the event unaccepted.
std::vector<std::string> droppedFilePaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

void acceptFileDrag(QDragEnterEvent* event) {
    if (!droppedFilePaths(event->mimeData()).empty())
        event->acceptProposedAction();
}

std::vector<std::string> takeFileDrop(QDropEvent* event) {
    std::vector<std::string> paths = droppedFilePaths(event->mimeData());
    if (!paths.empty())
        event->acceptProposedAction();
    return paths;
}

} // namespace znl
