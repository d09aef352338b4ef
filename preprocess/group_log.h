// What the conditional stack decided at each group directive of a document's own file, kept
// after the run so that a line's state can be explained: one record per directive of a group.
#pragma once

#include "preprocess/condition_stack.h"
#include "preprocess/directive.h"

#include <cstdint>
#include <string>
#include <vector>

namespace znl {

class SYMBOL_TABLE;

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
    std::uint16_t line;  ///< physical line of the directive
    std::uint16_t depth; ///< nesting level of its group, from 1
    DirectiveKind kind;
    BranchOutcome outcome;
    std::string text; ///< the directive as read (comments removed, continuations joined)
};

class GroupLog {
public:
    void add(GroupRecord record) { records_.push_back(std::move(record)); }
    const std::vector<GroupRecord>& records() const { return records_; }
    /// The branches whose group lines enclose `line` (the directive line itself excluded),
    /// innermost first.
    std::vector<const GroupRecord*> enclosing(std::uint16_t line) const;
    void shrink() { records_.shrink_to_fit(); }

private:
    std::vector<GroupRecord> records_;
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
    std::uint16_t depth_ = 0;
    LevelState state_ = LevelState::ACTIVE;
    bool enclosingIncluded_ = true;  ///< of a group opened by the directive
    bool outerIncluded_ = true;      ///< of the group the directive continues
};

/// Innermost first, each branch around `line` of the file `path`: its line, text and outcome, and
/// for each macro it names whether it is defined at that line, its value and where it was defined
/// or undefined (`symbols` may be null: no macro details). `hidden` says how the line is shown.
std::string explainLine(const GroupLog& log, const SYMBOL_TABLE* symbols, const std::string& path,
                        std::uint16_t line, bool hidden);

} // namespace znl
