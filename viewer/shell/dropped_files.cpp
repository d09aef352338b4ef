// Reading dropped file URLs.
#include "viewer/shell/dropped_files.h"

#include <QMimeData>
#include <QUrl>

namespace znl {

std::vector<std::string> droppedFilePaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

} // namespace znl
