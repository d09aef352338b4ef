// Conditional compilation of one file: which logical lines are included, and the directives
// carried out on included lines.
#pragma once

#include "platform/core/engine_containers.h"
#include "preprocess/preprocess_error.h"

#include <cstdint>
#include <optional>
#include <string>

namespace znl {

class Assertions;
class CompilerErrors;
class PushedMacros;
class FullMode;
class RunQuestions;
class SYMBOL_TABLE;
struct DIRECTIVE;
struct LinePlace;

/// The state of one group level.
enum class LevelState : std::uint8_t {
    DEAD,      ///< excluded, and no later branch of the group can be taken
    SEARCHING, ///< excluded so far; a later `#elif` or `#else` may still be taken
    ACTIVE,    ///< included
    UNDECIDED, ///< the condition could not be read: every branch shows as included
};

/// An `#include` as full mode reads it.
struct IncludeRequest {
    const char* name;
    bool angled;              ///< `<name>`: not looked for beside the including file
    bool next;                ///< `#include_next`
    /// The including file's full path; null for a file of the command line (`-include`), which
    /// is looked for along the quoted include's chain without a directory of its own.
    const char* includer;
    const LinePlace* place = nullptr; ///< the line of the `#include`, for messages
    bool import = false; ///< `#import`: not when the file was included before, and never again
};

/// Carries out an `#include` on an included line.
class IncludeProcessor {
public:
    /// Loads and processes `fileName` with the attributed line of the directive; true to go on
    /// with the including file.
    virtual bool processInclude(const char* fileName, SYMBOL_TABLE& symbols, std::uint32_t attributedLine,
                                bool includeUser, bool includeSystem) = 0;
    /// The same in full mode, searched as compilers search; by default as above.
    virtual bool processInclude(const IncludeRequest& request, SYMBOL_TABLE& symbols, std::uint32_t attributedLine,
                                bool includeUser, bool includeSystem) {
        return processInclude(request.name, symbols, attributedLine, includeUser, includeSystem);
    }
    /// `#pragma once` in `path` (full mode): the file is not included again.
    virtual void markOnce(const char* path) { (void)path; }

protected:
    ~IncludeProcessor() = default;
};

/// What the stack made of one logical line.
struct LineDecision {
    bool goOn;     ///< false: stop processing the file (the reason was already reported)
    bool included; ///< the logical line is part of the compiled text
};

/// What a condition came to: the number, not only whether it held, so that a line's
/// explanation can say `#if VERSION >= 3` was 2.
struct ConditionValue {
    /// False when the condition could not be evaluated and the user's answer decided.
    bool evaluated = false;
    bool isUnsigned = false;
    /// The value's bits; read as `intmax_t` unless `isUnsigned`. `#ifdef` and `#ifndef` give 1 or 0.
    std::uintmax_t bits = 0;
    /// Full mode: why it could not be evaluated.
    std::string error;
};

/// Follows the `#if` … `#endif` groups of one file (each included file gets its own stack).
///
/// `#define`, `#undef` and `#include` take effect only on included lines, and never in a table
/// copied for an included document: such a table is only read.
class CONDITION_STACK {
public:
    /// `fileName` (the full path) must outlive the stack. `includes` (null: none) carries out
    /// `#include "…"` when `includeUser` and `#include <…>` when `includeSystem`; `questions`
    /// hears of every error.
    CONDITION_STACK(SYMBOL_TABLE& symbols, bool includeUser, bool includeSystem, const char* fileName,
                    std::uint32_t lineCount, IncludeProcessor* includes, RunQuestions& questions);

    /// Decides the logical line of `directive`, whose last physical line is `lastLine`, and
    /// carries out its action. Reports directive errors and asks the user where needed.
    LineDecision processDirective(const DIRECTIVE& directive, std::uint32_t lastLine);

    /// Reads conditions as today's compilers do (null: the classic evaluator), and reads a
    /// directive in a skipped group only for its nesting: its errors are not reported. The
    /// errors gcc recovers from (a second `#else`, `#endif` without `#if`, `#ifdef` without a
    /// name, a group left open at the end of the file) go to `errors` and the file goes on as
    /// gcc reads it.
    /// `pushed` keeps the definitions of `#pragma push_macro`, `assertions` those of `#assert`.
    void useFullMode(FullMode* full, CompilerErrors* errors, PushedMacros* pushed, Assertions* assertions) {
        full_ = full;
        errors_ = errors;
        pushed_ = pushed;
        assertions_ = assertions;
    }

    /// Groups nest as deep as memory allows, as compilers nest them.
    std::uint32_t depth() const { return depth_; }
    /// The state of the open group at `level` (0: the file level, always `ACTIVE`).
    LevelState state(std::uint32_t level) const { return levels_[level].state; }
    bool stopped() const { return stopped_; }
    /// The condition the last `processDirective` evaluated, none when it evaluated none.
    const std::optional<ConditionValue>& lastCondition() const { return lastCondition_; }

private:
    struct Level {
        LevelState state;
        bool elseSeen;
        /// The physical line of the `#if` that opened the group, and the name of its latest
        /// directive ("ifdef", "else"), for full mode's messages.
        std::uint32_t line;
        const char* directive;
    };
    /// The answer to a condition: taken, not taken, or the user chose to abort.
    enum class Condition { True, False, Abort };
    /// The directives that move between states, the columns of the transition table.
    enum class GroupDirective : std::uint8_t { If, Elif, Else, Endif };

    Level& top() { return levels_[depth_]; }
    const Level& top() const { return levels_[depth_]; }
    bool currentLevelIncludes() const { return levels_[depth_].state >= LevelState::ACTIVE; }
    /// `#if`, `#ifdef`, `#ifndef`, `#elif`, `#else`, `#endif` by the transition table; false
    /// when the user aborted an evaluation.
    bool follow(GroupDirective group, const DIRECTIVE& directive, bool& included);
    /// The error branch of every group directive: a group directive with no group to belong to.
    bool unexpected(GroupDirective group, bool& included);
    /// The same in full mode, which reports the error and goes on as gcc does.
    bool recover(GroupDirective group, const DIRECTIVE& directive, bool& included);
    /// Full mode: a directive without the name it needs, which gcc reports and reads as it can.
    bool recoversFrom(const DIRECTIVE& directive) const;
    void reportMissingName(const DIRECTIVE& directive);
    /// `#define`, `#undef`, `#include` on an included line; false to stop.
    bool carryOut(const DIRECTIVE& directive);
    /// Full mode: `#pragma push_macro` or `pop_macro` on an included line; false to stop.
    bool carryOutPragma(const DIRECTIVE& directive);
    /// Full mode: `#assert` or `#unassert` on an included line.
    void carryOutAssertion(const DIRECTIVE& directive);
    /// Full mode: `#include` with its name expanded when a macro gives it, searched as compilers do.
    bool includeAsCompilers(const DIRECTIVE& directive);
    Condition evaluate(const DIRECTIVE& directive);
    /// The shown text for reports that quote the directive.
    static const char* quoted(const DIRECTIVE& directive);
    LinePlace place() const;
    /// Tells `error` and stops the file.
    void refuse(PreprocessError error);
    bool askToGoOn(PreprocessError error, const char* directiveText);
    bool hasCondition(const DIRECTIVE& directive) const;
    /// Whether the directive lies where a compiler reads it only for the nesting of groups.
    bool skipped(const DIRECTIVE& directive) const;

    SYMBOL_TABLE& symbols_;
    bool stopped_ = false;
    std::uint32_t depth_ = 0;
    EngineVector<Level> levels_; ///< the file level, then one per open group
    const char* fileName_;
    std::uint32_t lineCount_;
    std::uint32_t attributedLine_ = 0;
    std::uint32_t physicalLine_ = 0;
    bool includeUser_;
    bool includeSystem_;
    IncludeProcessor* includes_;
    RunQuestions& questions_;
    FullMode* full_ = nullptr;
    CompilerErrors* errors_ = nullptr;
    PushedMacros* pushed_ = nullptr;
    Assertions* assertions_ = nullptr;
    std::optional<ConditionValue> lastCondition_;
};

} // namespace znl
