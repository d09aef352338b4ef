// The ordered files of one document window, its current file and its one view window.
#pragma once

#include "platform/core/item_array.h"
#include "platform/core/memory.h"
#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/window_document_view.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace znl {

/// What the document layer asks of the document window that owns a file list.
class FileListOwner {
public:
    virtual ~FileListOwner();
    virtual void refreshTitle() = 0;
    virtual void refreshFileListBar() = 0;
    virtual void markMenusStale() = 0;
    /// The list's current file changed (or the list became empty).
    virtual void currentFileChanged() = 0;
    /// Creates the window's view window (hidden, showing nothing), which the list owns and
    /// closes when its last file goes; null when that fails.
    virtual std::unique_ptr<DocumentDisplay> createViewWindow() = 0;
};

/// The list owns its entries and its view window: an entry goes when it is closed or with the
/// list, the view window with the last entry.
class WindowFileList {
public:
    explicit WindowFileList(FileListOwner& owner);
    ~WindowFileList();
    WindowFileList(const WindowFileList&) = delete;
    WindowFileList& operator=(const WindowFileList&) = delete;

    /// Creates the view window when there is none, appends `entry` and makes it current; returns
    /// the entry as the list holds it. Null (and the entry gone) for a null entry or when the
    /// window or room for the entry is missing.
    WindowDocumentView* add(Owned<WindowDocumentView> entry);
    /// Makes entry `index` (from 1) current; nothing for 0 or an index beyond the count.
    void select(std::uint32_t index);
    /// Destroys the current entry and takes it out; the one before it (or the new first) becomes
    /// current. The last one gone closes the view window.
    void closeCurrent();
    /// The index (from 1) of the first entry whose document's path is `path`, or 0. Paths are
    /// compared exactly: file names are case-sensitive here.
    std::uint32_t find(const std::string& path) const;

    std::uint32_t count() const { return entries_.count(); }
    /// Entry `index` (from 1), or null.
    WindowDocumentView* entry(std::uint32_t index) const;
    /// "name.ext" of entry `index`; "<???>" without a path, "" for a missing entry.
    std::string entryName(std::uint32_t index) const;
    /// The full path of entry `index`; "<???>" without a path, "" for a missing entry.
    std::string entryPath(std::uint32_t index) const;
    std::uint32_t currentIndex() const { return current_; }
    WindowDocumentView* current() const { return entry(current_); }
    /// True when every entry's line store could be compacted.
    bool compactAll();

    DocumentDisplay* viewWindow() const { return window_.get(); }
    FileListOwner& owner() const { return owner_; }

    /// Every live list, in the order they were made.
    static const std::vector<WindowFileList*>& all();
    /// The list that holds `view`, or null.
    static WindowFileList* holding(const WindowDocumentView* view);

private:
    FileListOwner& owner_;
    HoldItemArray<Owned<WindowDocumentView>> entries_{5, 5}; ///< removing one destroys it
    std::uint32_t current_ = 0;
    std::unique_ptr<DocumentDisplay> window_;
};

} // namespace znl
