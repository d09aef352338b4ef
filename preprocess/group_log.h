// What the conditional stack decided at each group directive of a document's own file, kept
// after the run so that a line's state can be explained: one record per directive of a group.
#pragma once

#include "preprocess/condition_stack.h"
#include "preprocess/directive.h"
#include "preprocess/pp_token.h"

#include <cstdint>
#include <optional>

namespace znl {

/// How a branch directive fared.
enum class BranchOutcome : std::uint8_t {
    Taken,         ///< its condition held (or `#else` with no earlier branch taken)
    NotTaken,      ///< its condition was false
    Unreadable,    ///< its condition could not be read: every branch shows as included
    EarlierTaken,  ///< not evaluated: an earlier branch of the group was taken
    OuterExcluded, ///< not evaluated: the enclosing group is excluded
    Closed,        ///< `#endif`
};

struct GroupRecord {
    std::uint32_t line;  ///< physical line of the directive
    std::uint32_t depth; ///< nesting level of its group, from 1
    DirectiveKind kind;
    BranchOutcome outcome;
    EngineString text; ///< the directive as read (comments removed, continuations joined)
    /// What its condition came to, when the stack evaluated one.
    std::optional<ConditionValue> value;
};

/// Records of a log, borrowed from it.
using GroupRecordList = EngineVector<const GroupRecord*>;

/// The records of one file, in the order of their lines. Its size grows with the number of group
/// directives only: a record keeps the directive's text and value, nothing per included line.
class GroupLog {
public:
    void add(GroupRecord record) { records_.push_back(std::move(record)); }
    const EngineVector<GroupRecord>& records() const { return records_; }
    /// The branches whose group lines enclose `line` (the directive line itself excluded),
    /// innermost first.
    GroupRecordList enclosing(std::uint32_t line) const;
    /// The record of the directive that starts at `line`, or null.
    const GroupRecord* at(std::uint32_t line) const;
    /// The branches of the group before `branch` (an `#elif`, `#else` or `#endif`), the opening
    /// one first; none for an opening directive. Precondition: `branch` is one of the records.
    GroupRecordList earlierBranches(const GroupRecord& branch) const;
    void shrink() { records_.shrink_to_fit(); }

    /// The language of a run that read conditions as today's compilers do; none in classic mode.
    const std::optional<LexLanguage>& fullMode() const { return fullMode_; }
    void setFullMode(std::optional<LexLanguage> language) { fullMode_ = language; }

private:
    EngineVector<GroupRecord> records_;
    std::optional<LexLanguage> fullMode_;
};

/// Records the group directives of one file as the stack decides them: `before` and `after`
/// around each `processDirective`.
class GroupRecorder {
public:
    explicit GroupRecorder(GroupLog& log) : log_(log) {}
    void before(const CONDITION_STACK& stack);
    void after(const DIRECTIVE& directive, const CONDITION_STACK& stack);

private:
    GroupLog& log_;
    std::uint32_t depth_ = 0;
    LevelState state_ = LevelState::ACTIVE;
    bool enclosingIncluded_ = true;  ///< of a group opened by the directive
    bool outerIncluded_ = true;      ///< of the group the directive continues
};

} // namespace znl
