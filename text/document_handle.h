// The file and edit commands of one document window, with hooks for the layers above.
#pragma once

#include "text/document_settings.h"
#include "text/text_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace znl {

/// Owns the text file of one document. It always has one once created: closing or a failed open
/// leaves an empty text file (no lines, no path). The hooks do nothing here; the document layers
/// give them their work. A recent-file list that cannot be written is reported with "Cannot write
/// to file [%s]." naming the file it is kept in; the command goes on.
class DOCUMENT_HANDLE {
public:
    /// `settings` must outlive the handle.
    explicit DOCUMENT_HANDLE(DocumentSettings& settings, bool useRecentList = false);
    virtual ~DOCUMENT_HANDLE();
    DOCUMENT_HANDLE(const DOCUMENT_HANDLE&) = delete;
    DOCUMENT_HANDLE& operator=(const DOCUMENT_HANDLE&) = delete;

    /// Creates the (empty) text file; true on success. The tab size comes from the settings.
    [[nodiscard]] bool createTextFile();
    void destroyTextFile();

    // Hooks.
    virtual void loaded() {}
    virtual void unloaded() {}
    virtual void pathChanged() {}
    virtual void beforeChange() {}
    virtual void afterChange() {}
    virtual void lineInserted(std::uint32_t /*line*/, bool /*before*/) {}
    virtual void lineDeleted(std::uint32_t /*line*/) {}

    // Edit operations: the text file's, followed by their hook.
    [[nodiscard]] bool replaceLine(std::uint32_t line, const char* text);
    [[nodiscard]] bool insertLine(bool before, std::uint32_t line, const char* text);
    [[nodiscard]] bool deleteLine(std::uint32_t line);
    [[nodiscard]] bool joinLines(std::uint32_t line);
    void changed();

    // File commands; each shows the message of its result and returns success.
    [[nodiscard]] bool open(const std::string& path);
    [[nodiscard]] bool newFromList(const char* const* texts, std::uint32_t count);
    void close(bool addToRecentList);
    [[nodiscard]] bool revert();
    [[nodiscard]] bool saveAs(const std::string& path, bool updateRecentList);
    [[nodiscard]] bool writeCopy(const std::string& path);
    [[nodiscard]] bool convertTabs(std::uint32_t newTabSize);

    TEXT_FILE* file() const { return file_.get(); }
    bool useRecentList() const { return useRecentList_; }

protected:
    /// The kind of text file this document holds (the viewer's documents hold source files).
    /// Null when memory is exhausted.
    virtual Owned<TEXT_FILE> makeTextFile(std::uint32_t tabSize);

private:
    /// Replaces the text file by a new one filled by `loadInto`, showing the result's message; a
    /// file load also takes the document out of the recent-file list when it takes part in it.
    [[nodiscard]] bool load(const std::function<int(TEXT_FILE&)>& loadInto, bool isFile);
    /// Drops the text file for an empty one. Without memory for it the handle holds none, which
    /// every operation checks, so nothing of the old text can be saved over a file.
    void replaceByEmptyFile();
    /// Adds `path` to the recent-file list or takes it out, reporting a failed write.
    void updateRecent(const std::string& path, bool add);

    DocumentSettings& settings_;
    Owned<TEXT_FILE> file_;
    bool useRecentList_;
};

} // namespace znl
