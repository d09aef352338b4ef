// Loading, saving and editing a text file over its line store.
#include "text/text_file.h"

#include "platform/core/atomic_file.h"
#include "platform/core/file_contents.h"
#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"
#include "platform/core/wait_cursor.h"
#include "text/line_source.h"
#include "text/result_codes.h"

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <string_view>

namespace znl {

namespace {
constexpr const char* kCorruptedNote = "The file is corrupted!!! The file cannot be saved!";
constexpr const char* kNulBytes = "File [%s] contains NUL bytes; they are read as blanks.";
} // namespace

TEXT_FILE::TEXT_FILE(std::uint32_t tabSize) : tabSize_(tabSize ? tabSize : 1) {}

TEXT_FILE::~TEXT_FILE() = default;

const char* TEXT_FILE::wordAtColumn(std::uint32_t line, std::ptrdiff_t column, std::size_t* startColumn) {
    return lines_ ? lines_->wordAtColumn(line, tabSize_, column, startColumn) : nullptr;
}

std::size_t TEXT_FILE::columnOfCharacter(std::uint32_t line, std::size_t index, bool* atEnd) {
    if (!lines_) {
        if (atEnd)
            *atEnd = true;
        return 1;
    }
    return lines_->columnOfCharacter(line, tabSize_, index, atEnd);
}

std::size_t TEXT_FILE::characterAtColumn(std::uint32_t line, std::ptrdiff_t column, std::uint32_t* tabFlag) {
    if (!lines_) {
        if (tabFlag)
            *tabFlag = LINE_STORE::kPastEnd;
        return 0;
    }
    return lines_->characterAtColumn(line, tabSize_, column, tabFlag);
}

std::uint32_t TEXT_FILE::lineCount() { return lineCount_; }

std::size_t TEXT_FILE::lineWidth(std::uint32_t line) { return realLineWidth(line); }

const char* TEXT_FILE::lineText(std::uint32_t line) { return lines_ ? lines_->fetch(line) : nullptr; }

bool TEXT_FILE::replaceLine(std::uint32_t line, const char* text) {
    if (!lines_ || !lines_->replaceLine(line, text))
        return false;
    nulBytes_.lineReplaced(line);
    modified_ = true;
    cellCache.reset();
    widenFor(text);
    return true;
}

bool TEXT_FILE::insertLine(bool before, std::uint32_t line, const char* text) {
    if (!lines_ || lineCount_ >= LINE_STORE::kMaxLines)
        return false;
    const unsigned at = before ? line : line + 1u;
    // A line opened beside another is part of its run of lines: it ends as that line does.
    const LineEnd end = line >= 1 && line <= lineCount_ ? lines_->lineEnd(line) : lineEnd_;
    if (at == 0 || at > LINE_STORE::kMaxLines || !lines_->insertLine(static_cast<std::uint32_t>(at), text, end))
        return false;
    ++lineCount_;
    nulBytes_.lineInserted(at);
    modified_ = true;
    widenFor(text);
    cellCache.reset();
    return true;
}

bool TEXT_FILE::deleteLine(std::uint32_t line) {
    if (!lines_ || !lines_->deleteLine(line))
        return false;
    nulBytes_.lineDeleted(line);
    --lineCount_;
    modified_ = true;
    cellCache.reset();
    return true;
}

bool TEXT_FILE::joinLines(std::uint32_t line) {
    if (!lines_ || line == 0 || line >= lineCount_)
        return false;
    const char* first = lines_->fetch(line);
    if (!first)
        return false;
    std::string joined = first;
    const char* second = lines_->fetch(static_cast<std::uint32_t>(line + 1));
    if (!second)
        return false;
    joined += second;
    const LineEnd end = lines_->lineEnd(line + 1);
    // Replace first: if the store cannot take the joined text, nothing has changed yet.
    if (!TEXT_FILE::replaceLine(line, joined.c_str()) || !lines_->setLineEnd(line, end))
        return false;
    return TEXT_FILE::deleteLine(static_cast<std::uint32_t>(line + 1));
}

void TEXT_FILE::changed() { cellCache.reset(); }

// Raises the cached maximum and does not lower it: with 80 cached, a text 95 wide makes it 95 and
// one 40 wide leaves 80.
void TEXT_FILE::widenFor(const char* text) {
    // Only a maximum computed for the current tab size is cached; another one is computed anew.
    if (widthTabSize_ == tabSize_)
        maxWidth_ = std::max(maxWidth_, LINE_STORE::textWidth(text, tabSize_));
}

void TEXT_FILE::setNames(const std::string& path) {
    path_ = path;
    fileName_ = std::string(namePart(path)) + std::string(extensionPart(path));
    displayName_ = displayName(path);
}

// Takes over a non-null store and resets what was derived from the old lines. Setting
// widthTabSize_ to 0 makes the next maximumWidth measure the new store, and the store's total size
// becomes the size hint for the next load.
void TEXT_FILE::adopt(Owned<LINE_STORE> store) {
    lines_ = std::move(store);
    lineCount_ = lines_->count();
    widthTabSize_ = 0;
    cellCache.reset();
    sizeHint_ = lines_->totalSize();
}

int TEXT_FILE::load(LineSource& source) {
    Owned<LINE_STORE> store = LINE_STORE::create(sizeHint_);
    if (!store)
        return kOutOfMemory;
    std::string_view line;
    LineEnd end = LineEnd::Lf;
    while (source.next(line, end))
        if (!store->append(line, end))
            return kOutOfMemory;
    adopt(std::move(store));
    return lineCount_ == 0 ? kFileEmpty : kDone;
}

int TEXT_FILE::open(const std::string& path) {
    const auto full = fullPath(path);
    return openNamed(full ? *full : path);
}

namespace {

/// Whether normalising the absolute `path` would leave it as it is: no empty, "." or ".." part.
/// A run opens thousands of headers by names that are already normal.
bool isLexicallyNormal(std::string_view path) {
    for (const std::string_view part : {"//", "/./", "/../"})
        if (path.find(part) != std::string_view::npos)
            return false;
    return !path.ends_with("/.") && !path.ends_with("/..");
}

} // namespace

int TEXT_FILE::openAsFound(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return open(path);
    return openNamed(isLexicallyNormal(path) ? path : std::filesystem::path(path).lexically_normal().string());
}

int TEXT_FILE::openNamed(const std::string& path) {
    setNames(path);
    FileRead read = readRegularFile(path_);
    if (read.problem == ReadProblem::NotRegular || read.problem == ReadProblem::TooLarge) {
        showError(read.message(path_) + ".");
        return kStopped;
    }
    if (!read.bytes)
        return kCannotOpen;
    std::string& bytes = *read.bytes;
    loadedIdentity_ = read.identity;
    // Compilers read a NUL outside a literal as white space and go on; so does the store, which
    // keeps lines as C strings. Saving puts the bytes back.
    if (nulBytes_.take(bytes))
        showNote(format(kNulBytes, path_.c_str()));
    sizeHint_ = static_cast<std::uint32_t>(bytes.size() > 0xFFFFFFFFu ? 0xFFFFFFFFu : bytes.size());
    lineEnd_ = FileLineSource::firstLineEnd(bytes);
    finalLineEnd_ = FileLineSource::endsWithLineEnd(bytes);
    FileLineSource source(bytes);
    const int code = load(source);
    // A last line without a line end gets one once a line follows it: its neighbour's.
    if (code == kDone && !finalLineEnd_ && lineCount_ >= 2)
        // Without memory for the mark the line keeps the file's own (missing) end, as it was read.
        (void)lines_->setLineEnd(lineCount_, lines_->lineEnd(lineCount_ - 1));
    return code;
}

int TEXT_FILE::loadFromList(const char* const* texts, std::uint32_t count) {
    setNames("");
    displayName_ = kUntitled;
    nulBytes_.clear();
    ListLineSource source(texts, count);
    return load(source);
}

int TEXT_FILE::writeLines(const std::string& target, int openFailure, bool shownLines) {
    AtomicFileWriter writer(target);
    if (!writer.begin())
        return openFailure;
    const std::uint32_t count = shownLines ? lineCount() : storedLineCount();
    // A view that shows every line shows them in their order: its lines keep their own line ends.
    const bool ownLineEnds = !shownLines || count == storedLineCount();
    LineEnd previous = LineEnd::Lf;
    std::string restored;
    for (std::uint32_t n = 1; n <= count; ++n) {
        const auto line = static_cast<std::uint32_t>(n);
        const char* text = shownLines ? lineText(line) : realLineText(line);
        if (!text) {
            // Saving the file itself must not drop a line; a copy of what is shown may.
            if (!shownLines)
                return kOutOfMemory;
            text = "";
        }
        const std::string_view bytes =
            ownLineEnds ? nulBytes_.restore(line, text, restored) : std::string_view(text);
        writer.write(bytes.data(), bytes.size());
        if (n < count || finalLineEnd_) {
            LineEnd end = ownLineEnds ? lines_->lineEnd(line) : lineEnd_;
            // After edits an empty LF line may follow a CR line end: the two would read as one CR LF,
            // and the empty line would be gone.
            if (end == LineEnd::Lf && previous == LineEnd::Cr && !*text)
                end = LineEnd::Cr;
            const std::string_view endBytes = lineEndBytes(end);
            writer.write(endBytes.data(), endBytes.size());
            previous = end;
        }
    }
    return writer.commit() ? kDone : kCannotWrite;
}

int TEXT_FILE::save() {
    if (lines_ && lines_->anyBlockUnusable()) {
        showNote(kCorruptedNote);
        return kStopped;
    }
    WaitCursor wait;
    const int code = writeLines(path_, kCannotOpen, false);
    if (code == kDone) {
        modified_ = false;
        loadedIdentity_ = fileIdentity(path_);
    }
    return code;
}

int TEXT_FILE::saveAs(const std::string& path) {
    // save writes to path_, so the names have to change first.
    if (path != path_)
        setNames(path);
    return save();
}

// Reads through the document's overridable lineCount and lineText, so hidden lines are left out.
// Its names and modified flag do not change.
int TEXT_FILE::writeCopy(TEXT_FILE& document, const std::string& path) {
    WaitCursor wait;
    return document.writeLines(path, kCannotWrite, true);
}

std::size_t TEXT_FILE::maximumWidth() {
    if (widthTabSize_ != tabSize_) {
        WaitCursor wait;
        maxWidth_ = lines_ ? lines_->maximumWidth(tabSize_) : 0;
        widthTabSize_ = tabSize_;
    }
    return maxWidth_;
}

} // namespace znl
