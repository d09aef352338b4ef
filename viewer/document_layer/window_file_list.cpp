// The files of a document window: adding, selecting, removing, finding, and the view window that
// lives while there is a file to show.
#include "viewer/document_layer/window_file_list.h"

#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/document_observer.h"
#include "viewer/document_layer/window_document_view.h"

#include <algorithm>
#include <utility>

namespace znl {

namespace {
// Keeps an ordered list of views and one shared view window, with entries numbered from 1 and 0
// meaning none. Adding, selecting and closing all go through select, which detaches the old
// current entry from the window before attaching the new one. The window is created for the first
// entry and destroyed after the last, so an entry can still detach from it. A registry of live
// lists, kept by constructor and destructor, lets a view be traced back to its list.
constexpr const char* kNoName = "<?\?\?>";

std::vector<WindowFileList*>& lists() {
    static std::vector<WindowFileList*> live;
    return live;
}
} // namespace

FileListOwner::~FileListOwner() = default;

WindowFileList::WindowFileList(FileListOwner& owner) : owner_(owner) { lists().push_back(this); }

// The order is spelled out because members die in reverse order of declaration, which would
// destroy window_ before entries_.
WindowFileList::~WindowFileList() {
    std::erase(lists(), this);
    entries_.clear(); // while the view window still exists: each entry detaches from it
    window_.reset();
}

const std::vector<WindowFileList*>& WindowFileList::all() { return lists(); }

WindowFileList* WindowFileList::holding(const WindowDocumentView* view) {
    for (WindowFileList* list : lists())
        for (std::uint32_t index = 0; index < list->entries_.count(); ++index)
            if (list->entries_[index].get() == view)
                return list;
    return nullptr;
}

WindowDocumentView* WindowFileList::add(Owned<WindowDocumentView> entry) {
    if (!entry)
        return nullptr;
    // Remembered so that a failed append closes a window made for this entry but leaves one that
    // other entries use.
    const bool newWindow = !window_;
    if (newWindow && !(window_ = owner_.createViewWindow()))
        return nullptr;
    if (!entries_.append(std::move(entry))) {
        if (newWindow)
            window_.reset();
        return nullptr;
    }
    select(entries_.count());
    return current();
}

// Selecting the entry that is already current detaches and attaches it again and still notifies
// the owner.
void WindowFileList::select(std::uint32_t index) {
    if (index == 0 || index > entries_.count())
        return;
    if (WindowDocumentView* previous = current())
        previous->detachFromWindow();
    current_ = index;
    current()->attachToWindow(window_.get());
    owner_.currentFileChanged();
    notifyActiveViewMayHaveChanged();
}

void WindowFileList::closeCurrent() {
    if (current_ == 0)
        return;
    const std::uint32_t removed = current_;
    // Destroyed in its place while still current, so that it detaches itself from the window.
    entries_.removeAt(static_cast<std::uint32_t>(removed - 1));
    current_ = 0; // the entry is gone: nothing to detach
    if (entries_.count() > 0) {
        // Closing entry 3 of 3 selects 2; closing entry 1 of 3 selects 1 again, which is now the
        // former second entry.
        select(removed > 1 ? static_cast<std::uint32_t>(removed - 1) : 1);
        return;
    }
    window_.reset();
    owner_.currentFileChanged();
    notifyActiveViewMayHaveChanged();
}

std::uint32_t WindowFileList::find(const std::string& path) const {
    for (std::uint32_t index = 1; index <= entries_.count(); ++index) {
        const TEXT_FILE* text = entry(index)->document().file();
        // Entries without a file are passed over, so an empty path does not find them.
        if (text && text->path() == path)
            return index;
    }
    return 0;
}

WindowDocumentView* WindowFileList::entry(std::uint32_t index) const {
    return index >= 1 && index <= entries_.count() ? entries_[static_cast<std::uint32_t>(index - 1)].get() : nullptr;
}

std::string WindowFileList::entryName(std::uint32_t index) const {
    const WindowDocumentView* view = entry(index);
    if (!view)
        return {};
    const TEXT_FILE* text = view->document().file();
    return text ? text->fileNameText() : kNoName;
}

std::string WindowFileList::entryPath(std::uint32_t index) const {
    const WindowDocumentView* view = entry(index);
    if (!view)
        return {};
    const TEXT_FILE* text = view->document().file();
    return text ? text->fullPathName() : kNoName;
}

bool WindowFileList::compactAll() {
    bool all = true;
    for (std::uint32_t index = 1; index <= entries_.count(); ++index) {
        const TEXT_FILE* text = entry(index)->document().file();
        // A failure does not stop the loop: the remaining stores are still compacted. Entries
        // without a file or line store do not count as failures.
        if (text && text->lines() && !text->lines()->compact())
            all = false;
    }
    return all;
}

} // namespace znl
