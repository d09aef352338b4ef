// The processing loop over the logical lines of a file: scanner, conditional stack, visible map,
// braces and background control, and the processing of included files.
#include "preprocess/file_processing.h"

#include "platform/core/paths.h"
#include "preprocess/background_control.h"
#include "preprocess/blocks.h"
#include "preprocess/group_log.h"
#include "preprocess/run_context.h"
#include "preprocess/run_questions.h"
#include "preprocess/run_settings.h"
#include "preprocess/scanner.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol_table.h"
#include "preprocess/visible_map.h"
#include "text/result_codes.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

namespace znl {

using enum DirectiveKind;

namespace {
/// Tabs do not matter to preprocessing; an included file is never shown.
constexpr std::uint32_t kIncludedFileTabSize = 8;

/// One pass over one file.
class FileProcessor {
public:
    FileProcessor(RunContext& run, SOURCE_FILE& file, SYMBOL_TABLE& symbols, std::uint32_t flags,
                  BLOCK_LIST* blocks, VISIBLE_MAP& map, SOURCE_SCANNER& scanner)
        : file_(file), symbols_(symbols), fixedTable_((flags & kFixedTable) != 0), blocks_(blocks),
          path_(file.fullPathName()), lineCount_(file.storedLineCount()),
          stack_(symbols, (flags & kProcessUserIncludes) != 0, (flags & kProcessSystemIncludes) != 0, path_.c_str(),
                 lineCount_, &run.includes(), run.questions()),
          scanner_(scanner), builder_(map, lineCount_), questions_(run.questions()),
          control_(run.backgroundControl()), guards_(run.fullMode() && !fixedTable_ ? &run.includes() : nullptr),
          full_(run.fullMode()) {
        stack_.useFullMode(run.fullMode(), &run.compilerErrors(), &run.pushedMacros(), &run.assertions());
    }

    /// Processes every logical line; a result code.
    int run();
    /// Records the file's group directives into `log`.
    void recordGroups(GroupLog& log) { recorder_.emplace(log); }

private:
    /// One logical line starting at physical line `first`; `kDone` to go on.
    int processLogicalLine(std::uint32_t first, std::uint32_t& last);
    /// Collects the physical lines of the logical line starting at `first`.
    int assemble(std::uint32_t first, std::uint32_t& last);
    /// Closes and opens blocks for the braces of an included text line.
    int recordBraces(const DIRECTIVE& directive, std::uint32_t first, std::uint32_t last);
    /// Closes the blocks still open at the end of the file, after asking.
    int closeOpenBlocks();
    /// Records the innermost open block as ending at line `lastLine`; false when memory ran out.
    bool closeInnermostBlock(std::uint32_t lastLine);

    SOURCE_FILE& file_;
    SYMBOL_TABLE& symbols_;
    bool fixedTable_;
    BLOCK_LIST* blocks_;
    std::string path_;
    std::uint32_t lineCount_;
    CONDITION_STACK stack_;
    SOURCE_SCANNER& scanner_;
    VisibleMapBuilder builder_;
    RunQuestions& questions_;
    BackgroundControl* control_;
    /// Follows whether the whole file is one `#ifndef GUARD` group (full mode).
    void watchGuard(const DIRECTIVE& directive, std::uint32_t depthBefore);

    /// The lines of the `{` still open, innermost last.
    TypedItemArray<std::uint32_t> openBraces_{10, 10};
    IncludedFiles* guards_;
    FullMode* full_;
    /// Looking for the first line, inside the guard's group, after its `#endif`, not guarded.
    enum class Guard : std::uint8_t { First, Inside, After, None } guard_ = Guard::First;
    EngineString guardName_;
    std::optional<GroupRecorder> recorder_;
};

void FileProcessor::watchGuard(const DIRECTIVE& directive, std::uint32_t depthBefore) {
    // Decided, or inside the guard's group, where no text line decides anything: most lines of a
    // file pass here without a look at their text.
    if (guard_ == Guard::None || (guard_ == Guard::Inside && directive.kind == DIR_TEXT))
        return;
    if (directive.kind == DIR_TEXT && !*skipBlanks(directive.text ? directive.text : ""))
        return;
    switch (guard_) {
    case Guard::First:
        if (directive.kind == DIR_IFNDEF && directive.name() && depthBefore == 0) {
            guardName_ = directive.name();
            guard_ = Guard::Inside;
        } else {
            guard_ = Guard::None;
        }
        break;
    case Guard::Inside:
        // An #else of the guard's own group would be read when the guard is defined.
        if ((directive.kind == DIR_ELSE || directive.kind == DIR_ELIF) && depthBefore == 1)
            guard_ = Guard::None;
        else if (stack_.depth() == 0)
            guard_ = Guard::After;
        break;
    default: // anything after the guard's #endif
        guard_ = Guard::None;
        break;
    }
}

int FileProcessor::run() {
    for (std::uint32_t first = 1; first <= lineCount_;) {
        if (control_ && !control_->beforeLogicalLine())
            return kUserAbort;
        std::uint32_t last = 0;
        const int code = processLogicalLine(static_cast<std::uint32_t>(first), last);
        if (code != kDone)
            return code;
        first = last + 1u;
    }
    if (guards_ && guard_ == Guard::After)
        guards_->noteGuard(path_, guardName_);
    return closeOpenBlocks();
}

int FileProcessor::processLogicalLine(std::uint32_t first, std::uint32_t& last) {
    if (!fixedTable_)
        symbols_.setCurrentLine(first);
    int code = assemble(first, last);
    if (code != kDone)
        return code;
    const Owned<DIRECTIVE> directive = parseLogicalLine(scanner_);
    if (!directive)
        return kOutOfMemory;
    const std::uint32_t depthBefore = stack_.depth();
    if (recorder_)
        recorder_->before(stack_);
    const LineDecision decision = stack_.processDirective(*directive, last);
    if (recorder_)
        recorder_->after(*directive, stack_);
    if (guards_)
        watchGuard(*directive, depthBefore);
    if (decision.goOn && blocks_ && decision.included && directive->kind == DIR_TEXT)
        code = recordBraces(*directive, first, last);
    // The line is not expanded, but its `__COUNTER__`s are used: a later condition sees the next number.
    if (full_ && decision.included && directive->counterUses)
        full_->advanceCounter(directive->counterUses);
    if (!decision.goOn)
        return kStopped;
    if (code != kDone)
        return code;
    return builder_.addLogicalLine(decision.included, {first}, {last}) ? kDone : kOutOfMemory;
}

int FileProcessor::assemble(std::uint32_t first, std::uint32_t& last) {
    for (std::uint32_t line = first; line <= lineCount_; ++line) {
        const auto physical = static_cast<std::uint32_t>(line);
        const char* text = file_.realLineInPlace(physical);
        if (!text)
            return kOutOfMemory;
        // The lines of an included file all belong to the line of the #include in the document.
        const std::uint32_t attributed = file_.included ? file_.includeLine : physical;
        if (addPhysicalLine(scanner_, text, physical, attributed)) {
            last = physical;
            return kDone;
        }
    }
    // A file that ends in a backslash (or a line comment continued by one) ends its logical line
    // there, as compilers read it; only a comment or raw string left open is unfinished.
    if (lineCount_ >= first && !scanner_.inComment && !scanner_.inRawString) {
        scanner_.continued = 0;
        scanner_.inLineComment = 0;
        last = lineCount_;
        return kDone;
    }
    questions_.unfinishedLogicalLine(path_.c_str());
    return kStopped;
}

int FileProcessor::recordBraces(const DIRECTIVE& directive, std::uint32_t first, std::uint32_t last) {
    const Braces braces = directive.braces();
    for (std::uint32_t i = 0; i < braces.closeCount; ++i) {
        if (openBraces_.count() == 0) {
            if (!questions_.ignoreUnmatchedBrace(UnmatchedBrace::Close, first, path_.c_str()))
                return kStopped;
            continue;
        }
        if (!closeInnermostBlock(last))
            return kOutOfMemory;
    }
    for (std::uint32_t i = 0; i < braces.openCount; ++i)
        if (!openBraces_.append(first))
            return kOutOfMemory;
    return kDone;
}

int FileProcessor::closeOpenBlocks() {
    if (openBraces_.count() == 0)
        return kDone;
    const std::uint32_t innermost = openBraces_[openBraces_.count() - 1];
    if (!questions_.ignoreUnmatchedBrace(UnmatchedBrace::Open, innermost, path_.c_str()))
        return kStopped;
    while (openBraces_.count() > 0)
        if (!closeInnermostBlock(lineCount_))
            return kOutOfMemory;
    return kDone;
}

bool FileProcessor::closeInnermostBlock(std::uint32_t lastLine) {
    const std::uint32_t open = openBraces_[openBraces_.count() - 1];
    openBraces_.removeAt(openBraces_.count() - 1);
    return blocks_->addBlock(open, static_cast<std::uint32_t>(lastLine - open + 1u), openBraces_.count());
}

} // namespace

/// Keeps the run's files in progress for the lifetime of one file's processing.
class NestingScope {
public:
    NestingScope(RunContext& run, std::string_view path) : run_(run) {
        run_.openFiles_.emplace_back(path);
        ++run_.filesInProgress_;
    }
    ~NestingScope() {
        run_.openFiles_.pop_back();
        if (--run_.filesInProgress_ < run_.recursionSkippedFrom_)
            run_.recursionSkippedFrom_ = 0;
    }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;

private:
    RunContext& run_;
};

int processFile(RunContext& run, SOURCE_FILE& file, SYMBOL_TABLE& symbols, std::uint32_t flags, BLOCK_LIST* blocks) {
    Owned<VISIBLE_MAP> map = VISIBLE_MAP::create();
    if (!map)
        return kOutOfMemory;
    Owned<GroupLog> log = makeOwned<GroupLog>();
    if (!log)
        return kOutOfMemory;
    // The preinclude file and what it includes (attributed line 0) lie before the document: they
    // are not entered.
    const bool entered = !(flags & kFixedTable) && (!file.included || file.includeLine != 0);
    if (entered && !symbols.enterFile(file.path().c_str()))
        return kOutOfMemory;
    // Busy while its lines are read, however the reading ends.
    struct BusyScope {
        explicit BusyScope(SOURCE_FILE& file) : file(file) { file.busy = true; }
        ~BusyScope() { file.busy = false; }
        SOURCE_FILE& file;
    } busy(file);
    int code = kOutOfMemory;
    if (Owned<SOURCE_SCANNER> scanner = createScanner(blocks != nullptr)) {
        scanner->fullMode = run.fullMode() != nullptr;
        scanner->rawStrings = run.fullMode() && run.fullMode()->language().cplusplus;
        if (const FullMode* full = run.fullMode()) {
            scanner->elifDefined = full->standard().elifDefined;
            scanner->trigraphs = full->standard().trigraphs;
            scanner->noLineComments = !full->standard().lineComments;
        }
        NestingScope nesting(run, file.fullPathName());
        FileProcessor processor(run, file, symbols, flags, blocks, *map, *scanner);
        // The document's own file keeps what its groups decided, to explain its lines.
        if (!file.included) {
            processor.recordGroups(*log);
            if (const FullMode* full = run.fullMode())
                log->setFullMode(full->language());
        }
        code = processor.run();
    }
    // Without its include marker the browser could not find where an included file came in.
    if (entered && !symbols.leaveFile(file.path().c_str()) && code == kDone)
        code = kOutOfMemory;
    if (code == kDone) {
        map->shrink();
        file.replaceVisibleMap(std::move(map));
        if (!file.included) {
            log->shrink();
            file.groupLog = std::move(log);
        }
    }
    return code;
}

bool IncludedFiles::processInclude(const char* fileName, SYMBOL_TABLE& symbols, std::uint32_t attributedLine,
                                   bool includeUser, bool includeSystem) {
    RunQuestions& questions = run_.questions();
    if (run_.filesInProgress() >= kMaxNestedFiles)
        return run_.goOnAtNestingLimit(fileName);
    SOURCE_FILE file(kIncludedFileTabSize, true);
    const int loaded = run_.includeSearch().load(file, fileName, questions);
    if (loaded == kFileEmpty)
        return true;
    if (loaded != kDone)
        return questions.ignoreIncludeNotLoaded(fileName);
    return processLoaded(file, symbols, attributedLine, includeUser, includeSystem);
}

bool IncludedFiles::processInclude(const IncludeRequest& request, SYMBOL_TABLE& symbols, std::uint32_t attributedLine,
                                   bool includeUser, bool includeSystem) {
    RunQuestions& questions = run_.questions();
    if (run_.filesInProgress() >= kMaxNestedFiles)
        return run_.goOnAtNestingLimit(request.name);
    const std::string name = request.name;
    const std::string besideDirectory = directoryBeside(request);
    const bool beside = !besideDirectory.empty();
    const std::size_t first = firstDirectory(request);
    EngineString key(besideDirectory);
    key += request.angled ? "<" : "\"";
    key += std::to_string(first);
    key += '\n';
    key += name;
    SOURCE_FILE file(kIncludedFileTabSize, true);
    int loaded = kCannotOpen;
    const auto known = found_.find(std::string_view(key));
    if (known != found_.end()) {
        const Found& where = known->second;
        if (once_.count(where.path))
            return true;
        const auto guard = guards_.find(where.path);
        if (guard != guards_.end() && run_.fullMode()->isDefined(guard->second.data(), symbols, attributedLine))
            return true;
        loaded = file.openAsFound(std::string(where.path));
    }
    Found where{{}, 0, false};
    std::vector<std::string> searched;
    if (loaded == kCannotOpen && !name.empty() && name.front() == '/')
        loaded = openWhereFound(file, name);
    else if (loaded == kCannotOpen && beside) {
        searched.push_back(besideDirectory);
        const std::string path = joinPath(besideDirectory, name);
        if (path.size() < kMaxPath)
            loaded = openWhereFound(file, path);
    }
    if (loaded == kCannotOpen) {
        loaded = run_.includeSearch().load(file, name, request.angled, first, &where.index, &searched, questions);
        where.fromSearch = loaded != kCannotOpen;
    }
    if (loaded == kFileEmpty)
        return true;
    if (loaded == kCannotOpen)
        return questions.ignoreIncludeNotFound(*request.place, request.name, searched);
    if (loaded != kDone)
        return questions.ignoreIncludeNotLoaded(request.name);
    where.path = kept(file.fullPathName());
    if (known == found_.end())
        found_.emplace(records_.keepText(key), where);
    else
        where = known->second;
    if (once_.count(where.path))
        return true;
    // Found under another name before (`"qatomic.h"` beside, `<QtCore/qatomic.h>` elsewhere).
    if (const auto guard = guards_.find(where.path);
        guard != guards_.end() && run_.fullMode()->isDefined(guard->second.data(), symbols, attributedLine))
        return true;
    // gcc's #import: a file included before is not read again, and it is never read again after.
    if (request.import) {
        const bool before = processed_.count(where.path) != 0;
        once_.insert(where.path);
        if (before)
            return true;
    }
    if (where.fromSearch)
        foundIn_[where.path] = where.index;
    else
        foundIn_.erase(where.path);
    return processLoaded(file, symbols, attributedLine, includeUser, includeSystem);
}

std::string_view IncludedFiles::kept(std::string_view path) {
    if (const auto known = paths_.find(path); known != paths_.end())
        return *known;
    return *paths_.insert(records_.keepText(path)).first;
}

std::string IncludedFiles::directoryBeside(const IncludeRequest& request) const {
    if (request.angled || request.next || !request.includer || !*request.name || request.name[0] == '/')
        return {};
    const std::string& document = run_.settings().documentDirectory;
    if (!document.empty() && run_.isOutermost(request.includer))
        return document;
    std::string directory(directoryPart(request.includer));
    dropTrailingSeparator(directory);
    return directory.empty() ? "/" : directory;
}

std::size_t IncludedFiles::firstDirectory(const IncludeRequest& request) const {
    if (!request.next || !request.includer)
        return 0;
    const auto includer = foundIn_.find(request.includer);
    return includer == foundIn_.end() ? 0 : includer->second + 1;
}

bool IncludedFiles::wouldFind(const IncludeRequest& request) const {
    const std::string name = request.name;
    if (const std::string beside = directoryBeside(request); !beside.empty()) {
        struct stat info {};
        if (::stat(joinPath(beside, name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return true;
    }
    return run_.includeSearch().finds(name, request.angled, firstDirectory(request));
}

bool IncludedFiles::processLoaded(SOURCE_FILE& file, SYMBOL_TABLE& symbols, std::uint32_t attributedLine,
                                  bool includeUser, bool includeSystem) {
    if (run_.skipsRecursion(file.fullPathName()))
        return true;
    file.included = true;
    file.includeLine = attributedLine;
    processed_.insert(kept(file.fullPathName()));
    const std::uint32_t flags = static_cast<std::uint32_t>((includeUser ? kProcessUserIncludes : 0) |
                                                           (includeSystem ? kProcessSystemIncludes : 0));
    const int code = processFile(run_, file, symbols, flags, nullptr);
    run_.questions().result(code, file.fullPathName());
    return code == kDone;
}

} // namespace znl
