// The walk of a search in time slices: masks one by one, each over the directory and, with
// recursion, its subdirectories depth first; each file line by line.
#include "grep/search.h"

#include "grep/directory_listing.h"
#include "grep/result_texts.h"
#include "grep/session.h"
#include "platform/core/message_boxes.h"
#include "platform/core/paths.h"

#include <sys/stat.h>

#include <cctype>
#include <string_view>

namespace znl::grep {

namespace {

using Clock = std::chrono::steady_clock;

/// Leaves the walk as a new search finds it; the open file is closed.
void clearWalk(WalkState& walk) {
    walk.working = false;
    walk.cancelAsked = false;
    walk.filterCursor = 0;
    walk.maskActive = false;
    walk.maskDirectory.clear();
    walk.maskName.clear();
    walk.fileSearchActive = false;
    walk.files = Listing{};
    walk.directoryStack.clear();
    walk.file.close();
    walk.fileName.clear();
    walk.fileFacts = FileFacts{};
    walk.lineNumber = 0;
    walk.fileLineIndex = -1;
}

void deleteExpression(Session& session) {
    if (session.walk.expression)
        session.regex.destroy(session.walk.expression);
    session.walk.expression = nullptr;
}

void finish(Session& session) {
    const double seconds = std::chrono::duration<double>(Clock::now() - session.walk.startTime).count();
    clearWalk(session.walk);
    deleteExpression(session);
    if (SessionObserver* observer = session.observer())
        observer->workingChanged(false);
    session.results.add(doneLine(seconds));
    if (!session.modal)
        session.notify(kNotifyFinished);
}

/// Compiles the session's pattern; false, with the reason in the results, when it does not compile.
bool compilePattern(Session& session) {
    REGULAR_EXPRESSION* expression = session.regex.create(session.pattern->c_str(), session.regularExpression);
    if (!expression) {
        session.results.add(kOutOfMemoryText);
        return false;
    }
    if (const char* message = session.regex.getErrorMessage(expression)) {
        session.results.add(message);
        session.regex.destroy(expression);
        return false;
    }
    session.regex.setCaseSensitive(expression, session.caseSensitive);
    session.walk.expression = expression;
    return true;
}

/// Takes the next mask of the filter text and makes it the current one; false when none is left.
bool takeNextMask(Session& session) {
    WalkState& walk = session.walk;
    const std::string_view filters = textOf(session.filters);
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t start = walk.filterCursor;
    while (start < filters.size() && isSpace(filters[start]))
        ++start;
    if (start >= filters.size())
        return false;
    std::size_t end = start;
    while (end < filters.size() && !isSpace(filters[end]))
        ++end;
    walk.filterCursor = end;
    const std::string mask(filters.substr(start, end - start));

    // The mask counts from the session's directory; ".." and links are resolved as a change of
    // directory would resolve them.
    const std::string joined = mask[0] == '/' ? mask : joinPath(textOf(session.directory), mask);
    const std::string maskPath = fullPath(joined).value_or(joined);
    session.results.add(kSeparatorText);
    session.results.add(maskLine(maskPath));
    session.results.add(kSeparatorText);

    const std::size_t slash = maskPath.rfind('/');
    walk.maskDirectory = slash == 0 || slash == std::string::npos ? "/" : maskPath.substr(0, slash);
    walk.maskName = slash == std::string::npos ? maskPath : maskPath.substr(slash + 1);
    walk.maskActive = true;
    return true;
}

/// One step down, across or up the directory tree once the mask directory's files are done;
/// false when the whole tree below the mask's directory has been walked.
bool enterNextDirectory(WalkState& walk) {
    walk.directoryStack.push_back(Listing{listSubdirectories(walk.maskDirectory)});
    for (;;) {
        Listing& top = walk.directoryStack.back();
        if (!top.done()) {
            walk.maskDirectory = joinPath(walk.maskDirectory, top.names[top.next++]);
            return true;
        }
        walk.directoryStack.pop_back();
        if (walk.directoryStack.empty())
            return false;
        const std::size_t slash = walk.maskDirectory.rfind('/');
        walk.maskDirectory.resize(slash == 0 ? 1 : slash); // back up, but never past the root
    }
}

/// Reads one line of the open file and writes it when it matches.
void readLine(Session& session) {
    WalkState& walk = session.walk;
    const char* line = nullptr;
    switch (walk.file.next(line)) {
    case LineReader::Result::Line:
        break;
    case LineReader::Result::ReadError:
        // Not the end of the file: the lines after the failed read were never searched.
        session.results.add(readErrorLine(walk.fileName, walk.file.error()));
        walk.file.close();
        return;
    case LineReader::Result::End:
    case LineReader::Result::TooLong: // a line longer than the limit ends the file too
        walk.file.close();
        return;
    }
    ++walk.lineNumber;
    if (!session.regex.matchLine(walk.expression, line))
        return;
    if (walk.fileLineIndex < 0)
        walk.fileLineIndex = session.results.addFileLine(fileLine(walk.fileName, walk.fileFacts), walk.fileName);
    session.results.addMatchLine(matchLine(walk.lineNumber, line), walk.fileLineIndex, walk.lineNumber);
    if (session.searchType == kSearchOnce)
        walk.file.close();
}

/// Starts on a file that the mask named: lists it at once for search type None, else opens it.
void takeFile(Session& session, const std::string& name) {
    WalkState& walk = session.walk;
    walk.fileName = joinPath(walk.maskDirectory, name);
    walk.lineNumber = 0;
    walk.fileLineIndex = -1;
    if (session.searchType == kSearchNone) {
        struct stat info {};
        if (stat(walk.fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            session.results.addFileLine(fileLine(walk.fileName, FileFacts{info.st_size, info.st_mtime}),
                                        walk.fileName);
    } else if (walk.expression) {
        walk.file.open(walk.fileName, walk.fileFacts); // a file that cannot be read is passed over
    }
}

/// One step towards the next file: the next name of the listing, a new listing, the next
/// directory or the next mask.
void findNextFile(Session& session) {
    WalkState& walk = session.walk;
    if (!walk.fileSearchActive) {
        if (!walk.maskActive && !takeNextMask(session)) {
            finish(session);
            return;
        }
        walk.files = Listing{listFiles(walk.maskDirectory, walk.maskName)};
        walk.fileSearchActive = true;
    }
    if (!walk.files.done()) {
        takeFile(session, walk.files.names[walk.files.next++]);
        return;
    }
    walk.fileSearchActive = false;
    if (session.recurse && enterNextDirectory(walk))
        return;
    walk.maskActive = false;
}

} // namespace

std::uint16_t startSearch(Session& session) {
    if (session.walk.working)
        return kRunRefused;
    if (!session.directory)
        session.setDirectory(nullptr);
    std::uint16_t mode = kRunAllWindows;
    if (!session.modal && session.callBack) {
        mode = session.notify(kNotifyStarting);
        if (mode == kRunRefused)
            return kRunRefused;
    }
    session.results.clear();
    session.results.add(directoryHeader(textOf(session.directory)));
    session.results.add(patternHeader(textOf(session.pattern)));
    session.results.add(filtersHeader(textOf(session.filters)));
    session.results.add(kSeparatorText);
    if (session.pattern && !compilePattern(session))
        return kRunRefused;

    clearWalk(session.walk);
    session.walk.working = true;
    session.walk.startTime = Clock::now();
    if (SessionObserver* observer = session.observer())
        observer->workingChanged(true);
    return mode;
}

void timeSlice(Session& session) {
    WalkState& walk = session.walk;
    if (!walk.working)
        return;
    if (walk.cancelAsked) {
        session.results.add(kCancelledText);
        finish(session);
    } else if (walk.file.isOpen() && walk.expression) {
        readLine(session);
    } else {
        findNextFile(session);
    }
}

void cancelSearch(Session& session) {
    if (session.walk.working)
        session.walk.cancelAsked = true;
}

void abandonSearch(Session& session) {
    clearWalk(session.walk);
    deleteExpression(session);
}

} // namespace znl::grep
