// The local files of a drag and drop.
#pragma once

#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;

namespace znl {

/// The paths of the dropped file URLs that name local files, in their order.
std::vector<std::string> droppedFilePaths(const QMimeData* data);
/// Accepts a drag that brings local files.
void acceptFileDrag(QDragEnterEvent* event);
/// The local files of a drop, which is accepted when it brings any.
std::vector<std::string> takeFileDrop(QDropEvent* event);

} // namespace znl
