// One open text file: its names, its lines, its tab size and modified flag, loading and saving.
#pragma once

#include "platform/core/file_contents.h"
#include "text/line_store.h"
#include "text/nul_bytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace znl {

class LineSource;
struct LayoutRow;

/// The line operations through which every view, search, print and preprocessing step reaches the
/// text. A `SOURCE_FILE` overrides each of them to count lines in visible indexes.
class TEXT_FILE {
public:
    static constexpr const char* kUntitled = "<untitled>";

    explicit TEXT_FILE(std::uint32_t tabSize);
    virtual ~TEXT_FILE();
    TEXT_FILE(const TEXT_FILE&) = delete;
    TEXT_FILE& operator=(const TEXT_FILE&) = delete;

    // The overridable line operations; line numbers count from 1.
    virtual const char* wordAtColumn(std::uint32_t line, std::ptrdiff_t column, std::size_t* startColumn);
    virtual std::size_t columnOfCharacter(std::uint32_t line, std::size_t index, bool* atEnd);
    virtual std::size_t characterAtColumn(std::uint32_t line, std::ptrdiff_t column, std::uint32_t* tabFlag);
    /// Lines as the views count them (visible lines only, for a source file that hides some).
    virtual std::uint32_t lineCount();
    virtual std::size_t lineWidth(std::uint32_t line);
    /// The line's text in the line store's copy buffer (valid until the next fetch), or null.
    virtual const char* lineText(std::uint32_t line);
    /// The display row of `line` at the file's tab size (text/layout.h), through `cellCache`; null
    /// when the line does not exist or memory is exhausted. The row stays valid until the next
    /// layout of a line in the same cache slot (line mod 100) or the next change of the file.
    virtual const LayoutRow* displayLayout(std::uint32_t line, bool mergeRuns, bool markComments);
    [[nodiscard]] virtual bool replaceLine(std::uint32_t line, const char* text);
    /// Inserts before `line`, or after it when `before` is false. The new line takes the line end
    /// of `line`; a line edited keeps its own.
    [[nodiscard]] virtual bool insertLine(bool before, std::uint32_t line, const char* text);
    [[nodiscard]] virtual bool deleteLine(std::uint32_t line);
    /// Appends the next line to `line` and deletes the next line; the joined line ends as the next
    /// line did.
    [[nodiscard]] virtual bool joinLines(std::uint32_t line);
    /// Drops what was derived from the lines (the display rows).
    virtual void changed();

    /// Loads `path`; a result code (text/result_codes.h). NUL bytes are read as blanks, as
    /// compilers read them, with a warning; a save writes them back on the lines not edited.
    [[nodiscard]] int open(const std::string& path);
    /// `open` under the name an include search found, made normal but with its links unresolved,
    /// as compilers name an included file: a run opens thousands, and resolving a path's links
    /// costs a system call per folder.
    [[nodiscard]] int openAsFound(const std::string& path);
    /// Loads the texts of a list under the name "<untitled>".
    [[nodiscard]] int loadFromList(const char* const* texts, std::uint32_t count);
    [[nodiscard]] int save();
    [[nodiscard]] int saveAs(const std::string& path);
    /// Writes lines 1 to `document`'s shown line count to `path`, leaving this file as it is.
    [[nodiscard]] static int writeCopy(TEXT_FILE& document, const std::string& path);
    /// Largest line width at the current tab size, cached.
    std::size_t maximumWidth();
    /// Rebuilds the store with tabs laid out for `newTabSize` (0: blanks only); the caller then
    /// makes it the tab size. On failure the old lines stay.
    [[nodiscard]] int convertTabs(std::uint32_t newTabSize);

    /// Title text: the short form of the path, or "<untitled>".
    std::string titleName() const { return displayName_.empty() ? kUntitled : displayName_; }
    /// The full path, or "<???>" without one.
    std::string fullPathName() const { return path_.empty() ? "<?\?\?>" : path_; }
    /// "name.ext", or "<???>" without a path.
    std::string fileNameText() const { return fileName_.empty() ? "<?\?\?>" : fileName_; }
    const std::string& path() const { return path_; }
    /// Sets path, file name and display name from `path` (kept as given: paths are case-sensitive).
    void setNames(const std::string& path);

    /// Lines in the store.
    std::uint32_t storedLineCount() const { return lineCount_; }
    /// The text of stored line `line`, whatever the view (saving, the processing loop).
    const char* realLineText(std::uint32_t line) { return lines_ ? lines_->fetch(line) : nullptr; }
    /// The same text where the store keeps it, valid until the file next changes: the processing
    /// loop reads every line once and copies it only into the logical line it builds.
    const char* realLineInPlace(std::uint32_t line) { return lines_ ? lines_->lineAt(line) : nullptr; }
    std::uint32_t tabSize() const { return tabSize_; }
    void setTabSize(std::uint32_t tabSize) { tabSize_ = tabSize ? tabSize : 1; }
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    LINE_STORE* lines() const { return lines_.get(); }
    std::uint32_t sizeHint() const { return sizeHint_; }
    /// The file as it was when it was loaded or last saved (unknown for a list or a new name):
    /// a save checks that the path still names it, unchanged.
    const FileIdentity& loadedIdentity() const { return loadedIdentity_; }

    /// Display rows of the line layout, dropped by every change.
    Owned<StoreCache> cellCache;

protected:
    /// The real line store operations behind the overridable ones.
    std::size_t realLineWidth(std::uint32_t line) { return lines_ ? lines_->lineWidth(line, tabSize_) : 0; }

private:
    [[nodiscard]] int load(LineSource& source);
    /// Reads the file at `path` and takes `path` as its name.
    [[nodiscard]] int openNamed(const std::string& path);
    /// Writes the lines it shows (a copy of the view) or every stored line (saving the file itself),
    /// each with its own line end. `openFailure` is the code when the target cannot be created. A
    /// missing stored line stops the write; a missing shown line is written empty.
    [[nodiscard]] int writeLines(const std::string& target, int openFailure, bool shownLines);
    /// Keeps the cached maximum width true for a line that now holds `text`.
    void widenFor(const char* text);
    void adopt(Owned<LINE_STORE> store);

    std::string path_;
    std::string fileName_;
    std::string displayName_;
    std::uint32_t lineCount_ = 0;
    std::uint32_t widthTabSize_ = 0; ///< the tab size `maxWidth_` was computed for; 0 = not computed
    std::size_t maxWidth_ = 0;
    bool modified_ = false;
    Owned<LINE_STORE> lines_;
    std::uint32_t tabSize_;
    std::uint32_t sizeHint_ = LINE_STORE::kBlockTextLimit;
    /// The file's first line end: the line end of a line that has no neighbour to take one from,
    /// and of the lines of a copy that leaves lines out.
    LineEnd lineEnd_ = LineEnd::Lf;
    NulByteRuns nulBytes_; ///< where the lines shown as read held NUL bytes
    bool finalLineEnd_ = true;   ///< the file ended with a line end; saving keeps it that way
    FileIdentity loadedIdentity_;
};

} // namespace znl
