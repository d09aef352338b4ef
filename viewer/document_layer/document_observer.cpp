// The observers of the document layer and how they are told.
#include "viewer/document_layer/document_observer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace znl {

namespace {
std::vector<DocumentObserver*>& observers() {
    static std::vector<DocumentObserver*> list;
    return list;
}
/// While observers are told, one that goes leaves a null behind, removed after the last telling:
/// the list is walked by index and never loses a place under the walk.
int telling = 0;

template <class Call> void tell(const Call& call) {
    ++telling;
    // Read the size each time: an observer made while others are told hears the rest.
    for (std::size_t k = 0; k < observers().size(); ++k)
        if (DocumentObserver* observer = observers()[k])
            call(*observer);
    if (--telling == 0)
        std::erase(observers(), nullptr);
}
} // namespace

DocumentObserver::DocumentObserver() { observers().push_back(this); }

DocumentObserver::~DocumentObserver() {
    auto& list = observers();
    const auto at = std::find(list.begin(), list.end(), this);
    if (at == list.end())
        return;
    if (telling)
        *at = nullptr;
    else
        list.erase(at);
}

void notifyViewMoved(DocumentView& view) {
    tell([&view](DocumentObserver& observer) { observer.viewMoved(view); });
}

void notifyViewClosing(const DocumentView& view) {
    tell([&view](DocumentObserver& observer) { observer.viewClosing(view); });
}

void notifyDocumentChanged(const VIEWED_DOCUMENT& document) {
    tell([&document](DocumentObserver& observer) { observer.documentChanged(document); });
}

void notifySymbolTableReplaced(const VIEWED_DOCUMENT& document) {
    tell([&document](DocumentObserver& observer) { observer.symbolTableReplaced(document); });
}

void notifyActiveViewMayHaveChanged() {
    tell([](DocumentObserver& observer) { observer.activeViewMayHaveChanged(); });
}

} // namespace znl
