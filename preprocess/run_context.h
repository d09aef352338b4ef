// Everything one preprocessing run works with, in one object that the run hands down to every
// file it processes: nothing of a run lives in a global, so two runs (or a test and a run) never
// meet.
#pragma once

#include "platform/core/memory.h"
#include "preprocess/assertions.h"
#include "preprocess/compiler_errors.h"
#include "preprocess/file_processing.h"
#include "preprocess/full_mode.h"
#include "preprocess/include_search.h"
#include "preprocess/pushed_macros.h"

#include <cstdint>
#include <string>
#include <vector>

namespace znl {

class RunQuestions;
struct BackgroundControl;
struct RunSettings;

class RunContext {
public:
    /// `settings`, `questions` and `control` must outlive the context. Without a control the run
    /// works in the foreground and never yields; the include search starts empty (`build` it for
    /// a run that processes included files).
    RunContext(const RunSettings& settings, RunQuestions& questions, BackgroundControl* control = nullptr);
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    const RunSettings& settings() const { return settings_; }
    RunQuestions& questions() const { return questions_; }
    /// Steers the run from the user interface's time slices; null when it never yields.
    BackgroundControl* backgroundControl() const { return control_; }
    IncludeSearch& includeSearch() { return search_; }
    const IncludeSearch& includeSearch() const { return search_; }
    /// Carries out the `#include`s of every file of the run.
    IncludedFiles& includes() { return includes_; }

    /// The full-mode conditions of the run; null in classic mode, and when memory ran out making them.
    FullMode* fullMode() { return full_.get(); }

    /// Whether `path` (a full path) is the outermost file in progress: the document, or a file of
    /// the command line processed before it.
    bool isOutermost(std::string_view path) const { return !openFiles_.empty() && openFiles_.front() == path; }

    /// The errors of the run's files that a compiler goes on past (full mode).
    CompilerErrors& compilerErrors() { return errors_; }
    /// The definitions `#pragma push_macro` saved in the run's files.
    PushedMacros& pushedMacros() { return pushed_; }
    /// The run's assertions (`#assert`), the compiler's own among them.
    Assertions& assertions() { return assertions_; }

    /// Files being processed right now, on the include path of the current line.
    std::uint32_t filesInProgress() const { return filesInProgress_; }

    /// An `#include` of `fileName` would open one file more than `kMaxNestedFiles`: asks the
    /// first time in the run whether to skip it and go on; true to go on. Going on skips every
    /// later include at the limit without asking, and makes the rest of the branch cheap: until
    /// the outermost open copy of the innermost file is finished, an include of a file that is
    /// open already is skipped too, since it would only recurse to the limit again (a file that
    /// includes itself twice would otherwise walk a binary tree 200 levels deep).
    bool goOnAtNestingLimit(const char* fileName);
    /// Whether an include of the file at `path` is to be skipped while the run goes back from
    /// the nesting limit.
    bool skipsRecursion(std::string_view path) const;

private:
    friend class NestingScope;

    /// `__has_include` from the run's include search, the rest from the compiler.
    struct Answers : ConditionQuestions {
        explicit Answers(const RunContext& run) : run(run) {}
        bool hasInclude(std::string_view name, bool angled, bool next) override;
        std::intmax_t has(HasQuestion question, std::string_view name) override;
        bool offers(HasQuestion question) const override;
        bool asserted(std::string_view predicate, std::string_view answer) override;
        const RunContext& run;
        ConditionQuestions* compiler = nullptr;
    };

    const RunSettings& settings_;
    RunQuestions& questions_;
    BackgroundControl* control_;
    IncludeSearch search_;
    IncludedFiles includes_{*this};
    std::uint32_t filesInProgress_ = 0;
    Answers answers_{*this};
    Owned<FullMode> full_;
    CompilerErrors errors_{questions_};
    PushedMacros pushed_;
    Assertions assertions_;
    /// The full paths of the files in progress, outermost first.
    EngineVector<EngineString> openFiles_;
    bool goOnAtNestingLimit_ = false;
    /// While nonzero, the depth (1: the top-level file) of the file whose end ends the skipping of
    /// recursive includes.
    std::uint32_t recursionSkippedFrom_ = 0;
};

} // namespace znl
