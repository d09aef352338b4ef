// The local files of a drag and drop.
#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace znl {

/// The paths of the dropped file URLs that name local files, in their order.
std::vector<std::string> droppedFilePaths(const QMimeData* data);

} // namespace znl
