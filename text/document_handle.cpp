// Document commands: open, close, revert, save as, write copy, convert tabs and line edits.
#include "text/document_handle.h"

#include "platform/core/message_boxes.h"
#include "text/result_codes.h"

namespace znl {

// Runs the file and edit commands of one document against the text file it owns. Opening a path
// and filling from a list share one route: the old text file is dropped, a new one is filled, and
// a failure puts an empty one in its place. Insert, delete and join call their line hook only
// after the text file has accepted the edit. Construction creates no text file, so until one
// exists the edits, saves and tab conversion return false.
DOCUMENT_HANDLE::DOCUMENT_HANDLE(DocumentSettings& settings, bool useRecentList)
    : settings_(settings), useRecentList_(useRecentList) {}

DOCUMENT_HANDLE::~DOCUMENT_HANDLE() = default;

Owned<TEXT_FILE> DOCUMENT_HANDLE::makeTextFile(std::uint32_t tabSize) { return makeOwned<TEXT_FILE>(tabSize); }

bool DOCUMENT_HANDLE::createTextFile() {
    file_ = makeTextFile(settings_.tabSize());
    return file_ != nullptr;
}

void DOCUMENT_HANDLE::destroyTextFile() { file_.reset(); }

void DOCUMENT_HANDLE::replaceByEmptyFile() {
    destroyTextFile();
    (void)createTextFile();
}

bool DOCUMENT_HANDLE::replaceLine(std::uint32_t line, const char* text) {
    return file_ && file_->replaceLine(line, text);
}

bool DOCUMENT_HANDLE::insertLine(bool before, std::uint32_t line, const char* text) {
    if (!file_ || !file_->insertLine(before, line, text))
        return false;
    lineInserted(line, before);
    return true;
}

bool DOCUMENT_HANDLE::deleteLine(std::uint32_t line) {
    if (!file_ || !file_->deleteLine(line))
        return false;
    lineDeleted(line);
    return true;
}

bool DOCUMENT_HANDLE::joinLines(std::uint32_t line) {
    if (!file_ || !file_->joinLines(line))
        return false;
    lineDeleted(static_cast<std::uint32_t>(line + 1));
    return true;
}

void DOCUMENT_HANDLE::changed() {
    if (file_)
        file_->changed();
}

bool DOCUMENT_HANDLE::load(const std::function<int(TEXT_FILE&)>& loadInto, bool isFile) {
    destroyTextFile();
    if (!createTextFile()) {
        showOutOfMemory();
        return false;
    }
    const int code = loadInto(*file_);
    if (isFile && useRecentList_)
        updateRecent(file_->path(), false);
    const bool ok = showResult(code, file_->path());
    if (ok) {
        loaded();
    } else {
        // Nothing of a failed load may stay behind to be saved over the file.
        replaceByEmptyFile();
    }
    return ok;
}

void DOCUMENT_HANDLE::updateRecent(const std::string& path, bool add) {
    const bool written = add ? settings_.addRecent(path) : settings_.removeRecent(path);
    if (!written)
        showResult(kCannotWrite, settings_.recentListFile());
}

bool DOCUMENT_HANDLE::open(const std::string& path) {
    return load([&path](TEXT_FILE& file) { return file.open(path); }, true);
}

bool DOCUMENT_HANDLE::newFromList(const char* const* texts, std::uint32_t count) {
    return load([texts, count](TEXT_FILE& file) { return file.loadFromList(texts, count); }, false);
}

void DOCUMENT_HANDLE::close(bool addToRecentList) {
    if (addToRecentList && useRecentList_ && file_ && !file_->path().empty())
        updateRecent(file_->path(), true);
    replaceByEmptyFile();
    unloaded();
}

bool DOCUMENT_HANDLE::revert() {
    // A copy is needed because close destroys the text file that holds the path.
    const std::string path = file_ ? file_->path() : std::string();
    close(false);
    if (open(path))
        return true;
    // After a failed open the document normally holds an empty text file, which gets the old path
    // back. Null means that not even the empty one could be created.
    if (file_) {
        file_->setNames(path);
    } else {
        showOutOfMemory();
        warnUnstable();
    }
    return false;
}

bool DOCUMENT_HANDLE::saveAs(const std::string& path, bool updateRecentList) {
    if (!file_)
        return false;
    // Done before the save, so that the list receives the name the document had until now.
    if (updateRecentList && !file_->path().empty())
        updateRecent(file_->path(), true);
    const int code = file_->saveAs(path);
    if (updateRecentList)
        updateRecent(file_->path(), false);
    const bool ok = showResult(code, file_->path());
    if (ok)
        pathChanged();
    return ok;
}

bool DOCUMENT_HANDLE::writeCopy(const std::string& path) {
    if (!file_)
        return false;
    // The message names the copy's path, and the pathChanged hook is not called.
    return showResult(TEXT_FILE::writeCopy(*file_, path), path);
}

bool DOCUMENT_HANDLE::convertTabs(std::uint32_t newTabSize) {
    if (!file_)
        return false;
    const bool ok = showResult(file_->convertTabs(newTabSize), file_->path());
    if (ok)
        afterChange();
    return ok;
}

} // namespace znl
