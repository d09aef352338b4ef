// The steps of a preprocessing run, from the settings to the hand-over of its results.
#include "preprocess/run.h"

#include "platform/core/wait_cursor.h"
#include "preprocess/background_control.h"
#include "preprocess/define_string_symbols.h"
#include "preprocess/processed_document.h"
#include "preprocess/run_context.h"
#include "preprocess/source_file.h"
#include "text/result_codes.h"

#include <new>
#include <optional>

namespace znl {

namespace {
/// The one full run of the process (a process-wide rule, not state of a run).
bool fullRunActive = false;

enum class RunKind { Full, Context, Plain };

/// Marks the one full run of the process for the lifetime of the guard.
class FullRunScope {
public:
    explicit FullRunScope(bool full) : full_(full) {
        if (full_)
            fullRunActive = true;
    }
    ~FullRunScope() {
        if (full_)
            fullRunActive = false;
    }
    FullRunScope(const FullRunScope&) = delete;
    FullRunScope& operator=(const FullRunScope&) = delete;

private:
    bool full_;
};

/// The document's processing flag and its run hooks for the lifetime of the guard: a run that ends
/// early, by running out of memory on the way, still tells the document it failed.
class ProcessingScope {
public:
    ProcessingScope(PROCESSED_DOCUMENT& document, std::uint32_t& flag) : document_(document), flag_(flag) {
        flag_ = 1;
        document_.runStarting();
    }
    ~ProcessingScope() {
        if (!finished_)
            document_.runFinished(false);
        flag_ = 0;
    }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

    void finished(bool success) {
        finished_ = true;
        document_.runFinished(success);
    }

private:
    PROCESSED_DOCUMENT& document_;
    std::uint32_t& flag_;
    bool finished_ = false;
};

/// Worse of two define-string results: running out of memory outweighs a malformed entry.
DefineStringResult worse(DefineStringResult a, DefineStringResult b) {
    if (a == DefineStringResult::OutOfMemory || b == DefineStringResult::OutOfMemory)
        return DefineStringResult::OutOfMemory;
    return a == DefineStringResult::Entered ? b : a;
}
} // namespace

/// One run of one document; the document's friend for the processing flag and the hand-over.
class PreprocessRun {
public:
    PreprocessRun(PROCESSED_DOCUMENT& document, RunKind kind, const RunSettings& settings, RunQuestions& questions,
                  BackgroundControl* control)
        : document_(document), kind_(kind), settings_(settings), context_(settings, questions, control) {}
    PreprocessRun(const PreprocessRun&) = delete;
    PreprocessRun& operator=(const PreprocessRun&) = delete;

    /// `context` for a context run, `predefines` for a full one.
    bool run(const IncludeContext* context, CompilerPredefines* predefines);

private:
    /// The run once its document may be processed; the engine's containers throw `std::bad_alloc`
    /// from anywhere in it.
    bool runSteps(SOURCE_FILE& file, const IncludeContext* context, CompilerPredefines* predefines);
    /// A new table, or the copy for `context`, and a block list; false when memory is exhausted.
    bool createResults(const IncludeContext* context);
    std::uint32_t tableOptions() const;
    /// The steps of a full run between the new table and the processed document; a result code.
    int processFull(SOURCE_FILE& file, CompilerPredefines& predefines);
    /// The compiler system's define and undefine strings; false when memory ran out.
    bool enterSystemDefines(const SOURCE_FILE& file, CompilerPredefines& predefines);
    /// The user's define and undefine strings and the command line's macros; false when memory ran out.
    bool enterUserDefines();

    PROCESSED_DOCUMENT& document_;
    RunKind kind_;
    const RunSettings& settings_;
    RunContext context_;
    Owned<SYMBOL_TABLE> symbols_;
    Owned<BLOCK_LIST> blocks_;
};

bool PreprocessRun::run(const IncludeContext* context, CompilerPredefines* predefines) {
    SOURCE_FILE* file = document_.sourceFile();
    if (!file)
        return true;
    // A document already being processed (a run started from the time slice of its own run)
    // would have its processing flag and results changed under the running one.
    if ((kind_ == RunKind::Full && fullRunActive) || file->busy || document_.processing())
        return false;
    const FullRunScope fullRun(kind_ == RunKind::Full);
    try {
        return runSteps(*file, context, predefines);
    } catch (const std::bad_alloc&) {
        // A container has no null to return: its exhaustion ends the run here, with the results
        // of the last successful run as they were, as any other allocation that fails does.
        context_.questions().outOfMemory();
        return false;
    }
}

bool PreprocessRun::runSteps(SOURCE_FILE& file, const IncludeContext* context, CompilerPredefines* predefines) {
    // The copy is made from the including document's table, which may be this document's own.
    if (settings_.deleteSymbolListBeforeProcess && !(context && context->table() == document_.symbols()))
        document_.freeSymbolTable();
    if (!createResults(context)) {
        context_.questions().outOfMemory();
        return false;
    }

    WaitCursor wait;
    ProcessingScope processing(document_, document_.processing_);
    int code = kDone;
    if (kind_ == RunKind::Full) {
        code = processFull(file, *predefines);
    } else {
        code = processFile(context_, file, *symbols_, kind_ == RunKind::Context ? kFixedTable : 0, blocks_.get());
        context_.questions().result(code, file.fullPathName());
    }
    const bool success = succeeded(code);
    processing.finished(success);
    if (success) {
        document_.takeResults(std::move(symbols_), std::move(blocks_), !settings_.deleteSymbolListAfterProcess,
                              context_.compilerErrors().take());
    }
    return success;
}

std::uint32_t PreprocessRun::tableOptions() const {
    if (kind_ != RunKind::Full)
        return 0;
    const bool preincluded = settings_.doPreincludeFile || !settings_.commandLineIncludes.empty();
    return static_cast<std::uint32_t>((preincluded ? SYMBOL_TABLE::kPreincludeProcessed : 0) |
                                      (settings_.processIncludedFiles ? SYMBOL_TABLE::kIncludedFilesProcessed : 0) |
                                      (settings_.processSystemIncludedFiles ? SYMBOL_TABLE::kSystemIncludedFilesProcessed : 0));
}

bool PreprocessRun::createResults(const IncludeContext* context) {
    // Without its full mode the run would quietly judge its conditions the classic way.
    if (settings_.expressionMode == ExpressionMode::Full && !context_.fullMode())
        return false;
    symbols_ = context ? SYMBOL_TABLE::copyForIncludedFile(*context)
                       : SYMBOL_TABLE::create(tableOptions(), settings_.symbolHashTableSize);
    blocks_ = BLOCK_LIST::create();
    return symbols_ && blocks_;
}

int PreprocessRun::processFull(SOURCE_FILE& file, CompilerPredefines& predefines) {
    // Predefined macros are recorded at line 0, before the document, in this order: system
    // defines, system undefines, user defines, user undefines, the command line's macros, then
    // the preinclude file and the command line's files.
    RunQuestions& questions = context_.questions();
    const bool systemEntered = enterSystemDefines(file, predefines);
    // The compiler's assertions follow its target, which its own macros name.
    if (systemEntered && context_.fullMode())
        context_.assertions().predefine(*symbols_);
    if (!systemEntered || !enterUserDefines()) {
        questions.result(kOutOfMemory, file.fullPathName());
        return kOutOfMemory;
    }
    context_.includeSearch().build(settings_, questions);
    if (settings_.doPreincludeFile) {
        if (settings_.preincludeFile.empty())
            questions.noPreincludeFileName();
        else
            context_.includes().processInclude(settings_.preincludeFile.c_str(), *symbols_, 0, true, true);
    }
    // Its answers do not stop the run, but a cancel during it does; its "User abort." is shown.
    if (context_.backgroundControl()->cancelled)
        return kStopped;
    // The command line's files are a compiler's: an error in one that is not ignored stops the run.
    for (const std::string& include : settings_.commandLineIncludes) {
        const LinePlace place{include.c_str(), 0, 0};
        const IncludeRequest request{include.c_str(), false, false, nullptr, &place};
        const bool goOn = context_.fullMode() ? context_.includes().processInclude(request, *symbols_, 0, true, true)
                                              : context_.includes().processInclude(include.c_str(), *symbols_, 0, true, true);
        if (!goOn || context_.backgroundControl()->cancelled)
            return kStopped;
    }
    const std::uint32_t flags = static_cast<std::uint32_t>((settings_.processIncludedFiles ? kProcessUserIncludes : 0) |
                                                           (settings_.processSystemIncludedFiles ? kProcessSystemIncludes : 0));
    const int code = processFile(context_, file, *symbols_, flags, blocks_.get());
    questions.result(code, file.fullPathName());
    return code;
}

bool PreprocessRun::enterSystemDefines(const SOURCE_FILE& file, CompilerPredefines& predefines) {
    const char* profileName = settings_.profileName.c_str();
    DefineStringResult result;
    {
        const PredefinesString defines(predefines, predefines.createDefineString(profileName, file.path().c_str()),
                                       &CompilerPredefines::freeDefineString);
        result = enterDefineString(*symbols_, defines.text(), true);
    }
    if (result == DefineStringResult::Entered) {
        const PredefinesString undefines(predefines, predefines.createUndefineString(profileName),
                                         &CompilerPredefines::freeUndefineString);
        result = enterDefineString(*symbols_, undefines.text(), false);
    }
    if (result == DefineStringResult::Malformed)
        context_.questions().defineStringMalformed(DefineStringSource::System);
    return result != DefineStringResult::OutOfMemory;
}

bool PreprocessRun::enterUserDefines() {
    const DefineStringResult defines = enterDefineString(*symbols_, settings_.userDefines.c_str(), true);
    const DefineStringResult strings =
        worse(defines, enterDefineString(*symbols_, settings_.userUndefines.c_str(), false));
    const DefineStringResult result = worse(strings, enterMacroOptions(*symbols_, settings_.commandLineMacros));
    if (result == DefineStringResult::Malformed)
        context_.questions().defineStringMalformed(DefineStringSource::User);
    return result != DefineStringResult::OutOfMemory;
}

bool runFull(PROCESSED_DOCUMENT& document, const RunSettings& settings, CompilerPredefines& predefines,
             RunQuestions& questions, BackgroundControl* control) {
    std::optional<BackgroundControl> own;
    if (!control)
        control = &own.emplace(!settings.processBackgroundInitially);
    const bool success = PreprocessRun(document, RunKind::Full, settings, questions, control).run(nullptr, &predefines);
    control->runEnded();
    return success;
}

bool runInContext(PROCESSED_DOCUMENT& document, const IncludeContext& context, const RunSettings& settings,
                  RunQuestions& questions) {
    if (!context)
        return runPlain(document, settings, questions);
    return PreprocessRun(document, RunKind::Context, settings, questions, nullptr).run(&context, nullptr);
}

bool runPlain(PROCESSED_DOCUMENT& document, const RunSettings& settings, RunQuestions& questions) {
    return PreprocessRun(document, RunKind::Plain, settings, questions, nullptr).run(nullptr, nullptr);
}

bool fullRunUnderWay() { return fullRunActive; }

} // namespace znl
