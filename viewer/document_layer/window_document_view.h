// The document view of a document window: keeps the other views of its document, the window
// titles, the file list bars and the profile defaults in step, and carries the file operations.
#pragma once

#include "platform/core/memory.h"
#include "platform/core/ui.h"
#include "settings/preprocess_options.h"
#include "viewer/document_layer/document_display.h"
#include "viewer/document_layer/document_view.h"

#include <cstdint>
#include <functional>
#include <string>

namespace znl {

class SYMBOL_TABLE;
class WindowDocumentView;

inline constexpr const char* kFreeSymbolListQuestion = "Free symbol list?";
inline constexpr const char* kFreePreprocessInfoQuestion = "Free preprocessed information?";
inline constexpr const char* kOverwriteQuestion = "File %s already exists.\nOverwrite the file?";
inline constexpr const char* kChangedOnDiskQuestion =
    "The file (%s) was changed on disk since it was loaded.\nOverwrite it with this text? (No loads it again.)";
inline constexpr const char* kReplacedOnDiskQuestion =
    "The file (%s) is no longer the file that was loaded: another file or a link was put in its place.\n"
    "Overwrite it with this text? (No loads it again.)";
inline constexpr const char* kReadOnlyQuestion = "The file (%s) is read-only.\nSave it as some other file?";

/// What the other views of a changed document do (`refreshOtherViews`).
enum OtherViewFlags : int {
    kOtherGoToFirstLine = 1,
    kOtherClearSelection = 2,
    kOtherClearBlock = 4,
    kOtherKeepCurrentLine = 8, ///< go to the current line again, as the same text line
    kOtherAll = -1,
};

/// The dialogs, which live above this layer; the program installs them.
class DocumentWindowHooks {
public:
    virtual ~DocumentWindowHooks();
    /// The Convert Tabs dialog, starting from `newTabSize` and blanks only; true on OK with the
    /// chosen size and mode.
    virtual bool convertTabsDialog(WindowHandle owner, std::uint32_t& newTabSize, bool& toNewSize) = 0;
    /// The Preprocess dialog; true on OK with the options changed.
    virtual bool preprocessDialog(WindowHandle owner, PreprocessOptions& options) = 0;
};

/// Installs `hooks` (not owned; null: no dialogs) and returns the previous ones.
DocumentWindowHooks* setDocumentWindowHooks(DocumentWindowHooks* hooks);

/// Made by `openDocumentFile` or `copyOf` in memory of the project's allocator, so running out of
/// memory is a result; it detaches itself when it goes (see `closable()` before closing one).
/// While it is its window's current file it is attached to the window's view window; otherwise
/// its place is kept in `savedPosition()`.
class WindowDocumentView : public DocumentView {
public:
    /// Opens `path` into a new document (which joins the recent-file list when `fromMenu`); null
    /// after the loading's own message or "Out of memory!".
    static Owned<WindowDocumentView> openDocumentFile(const std::string& path, bool fromMenu);
    /// A second view of `source`'s document with `source`'s state and position; null after
    /// "Out of memory!".
    static Owned<WindowDocumentView> copyOf(WindowDocumentView& source);

    explicit WindowDocumentView(VIEWED_DOCUMENT& document);
    /// See `copyOf`.
    explicit WindowDocumentView(WindowDocumentView& source);
    ~WindowDocumentView() override;

    bool isValid() const override;
    void freeSymbolList() override;
    void freePreprocessInfo() override;
    bool insertLine(bool before, std::uint32_t line, const char* text = "") override;
    bool deleteLine(std::uint32_t line) override;
    bool joinLines(std::uint32_t line) override;
    bool replaceLine(std::uint32_t line, const char* text) override;
    void setTabSize(std::uint32_t size) override;
    void setNewTabSize(std::uint32_t size) override;
    void setShowTabs(bool shown) override;
    void setHighlightComments(bool highlighted) override;
    void setShowComplete(bool complete) override;
    void goToLine(std::uint32_t line, int mode) override;
    void selectBlock(std::uint32_t line, std::uint32_t level, bool toggle) override;
    void extendSelection(std::uint32_t line, int column) override;
    bool convertTabs(bool toNewSize) override;
    bool preprocess(const IncludeContext* context) override;

    void attachToWindow(DocumentDisplay* window);
    void detachFromWindow();
    /// The view window while this is its window's current file, else null.
    DocumentDisplay* attachedWindow() const { return attached_; }
    SavedViewPosition& savedPosition() { return saved_; }

    /// Loads the file again; every view of the document starts afresh. Refused while busy.
    bool reload();
    /// Saves the file, asking first when the path no longer names the file as it was loaded (a
    /// link or another file put in its place, or written since: Yes overwrites, No loads it again,
    /// Cancel leaves both) or its mode bits do not let the user write it (Yes runs `saveElsewhere`,
    /// the Save As of the window). Nothing the user has not seen is replaced without a question.
    [[nodiscard]] bool save(const std::function<bool()>& saveElsewhere = {});
    /// Asks before overwriting any existing file, read-only ones included; No fails. The file's own
    /// path saves as `save` does.
    [[nodiscard]] bool saveAs(const std::string& path);
    /// Writes the text to `path` (asking as `saveAs`); the document keeps its name.
    [[nodiscard]] bool saveCopy(const std::string& path);
    void convertWithDialog(WindowHandle owner);
    bool preprocessWithDialog(WindowHandle owner);

    /// What this entry does when another view changed its document (`OtherViewFlags`).
    void followOtherView(int flags);

private:
    /// Every file list entry but this one that shows the same document applies `flags`.
    void refreshOtherViews(int flags);
    void markMenusStale();
    /// After an edit that was done: the other views, the view windows, the titles and the
    /// observers follow; `tableBefore` is the symbol table the document had before it.
    bool edited(const SYMBOL_TABLE* tableBefore, int otherFlags, int refreshFlags);
    bool askOverwrite(const std::string& path) const;

    DocumentDisplay* attached_ = nullptr;
    SavedViewPosition saved_;
};

/// The windows whose current file shows `document` refresh their titles (`bars`: and file list
/// bars); each marks the menus stale.
void refreshWindowsShowing(const VIEWED_DOCUMENT& document, bool titles, bool bars);
/// Every document window refreshes its file list bar.
void refreshAllFileListBars();

} // namespace znl
