// The view refresh notification and the list of the view windows it reaches.
#include "viewer/document_layer/document_display.h"

#include "viewer/document_layer/document_view.h"

#include <algorithm>
#include <vector>

namespace znl {

namespace {
std::vector<DocumentDisplay*>& displays() {
    static std::vector<DocumentDisplay*> list;
    return list;
}
} // namespace

DocumentDisplay::~DocumentDisplay() = default;

void registerDisplay(DocumentDisplay* display) {
    if (display && std::find(displays().begin(), displays().end(), display) == displays().end())
        displays().push_back(display);
}

void unregisterDisplay(DocumentDisplay* display) { std::erase(displays(), display); }

void notifyViews(int flags, const VIEWED_DOCUMENT* document, const DocumentDisplay* sender) {
    // A window may close while another one refreshes (a box runs the event loop): walk a copy
    // and skip the windows gone meanwhile.
    const std::vector<DocumentDisplay*> snapshot = displays();
    for (DocumentDisplay* display : snapshot) {
        if (display == sender || std::find(displays().begin(), displays().end(), display) == displays().end())
            continue;
        const DocumentView* shown = display->shownView();
        if (document && (!shown || &shown->document() != document))
            continue;
        display->refresh(flags);
    }
}

} // namespace znl
