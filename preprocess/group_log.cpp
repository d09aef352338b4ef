// Recording the group directives of a file as the stack decides them, and replaying them up to a
// line to find the branches around it.
#include "preprocess/group_log.h"

namespace znl {

using enum DirectiveKind;

// Keeps a record of each group directive the stack accepted and answers questions about a line by
// walking those records. GroupRecorder notes the stack's depth and states in before, then in after
// compares them with what the directive left behind, picks an outcome and adds the record. The
// lookups rely on records being added in rising line order. The pointers they return lead into the
// log's own vector, so adding a record or shrinking the log can invalidate them.
GroupRecordList GroupLog::enclosing(std::uint32_t line) const {
    GroupRecordList open;
    for (const GroupRecord& record : records_) {
        if (record.line >= line)
            break;
        switch (record.kind) {
        case DIR_IF:
        case DIR_IFDEF:
        case DIR_IFNDEF: open.push_back(&record); break;
        case DIR_ELIF:
        case DIR_ELSE:
            if (!open.empty())
                open.back() = &record;
            break;
        default:
            if (!open.empty())
                open.pop_back();
            break;
        }
    }
    return {open.rbegin(), open.rend()};
}

const GroupRecord* GroupLog::at(std::uint32_t line) const {
    for (const GroupRecord& record : records_)
        if (record.line >= line)
            return record.line == line ? &record : nullptr;
    return nullptr;
}

// The branch must be an element of records_ itself, not a copy, since its address gives the index
// where the walk back starts.
GroupRecordList GroupLog::earlierBranches(const GroupRecord& branch) const {
    GroupRecordList earlier;
    if (branch.kind != DIR_ELIF && branch.kind != DIR_ELSE && branch.kind != DIR_ENDIF)
        return earlier;
    // Deeper groups lie between the branches of one group; the first opening directive back at the
    // same depth is the group's own.
    for (auto record = records_.begin() + (&branch - records_.data()); record != records_.begin();) {
        --record;
        if (record->depth != branch.depth)
            continue;
        earlier.push_back(&*record);
        if (record->kind == DIR_IF || record->kind == DIR_IFDEF || record->kind == DIR_IFNDEF)
            break;
    }
    return {earlier.rbegin(), earlier.rend()};
}

// Must run before the stack processes the directive, which can change the depth and state that
// after needs to compare against.
void GroupRecorder::before(const CONDITION_STACK& stack) {
    depth_ = stack.depth();
    state_ = stack.state(depth_);
    enclosingIncluded_ = state_ >= LevelState::ACTIVE;
    outerIncluded_ = depth_ == 0 || stack.state(static_cast<std::uint32_t>(depth_ - 1)) >= LevelState::ACTIVE;
}

void GroupRecorder::after(const DIRECTIVE& directive, const CONDITION_STACK& stack) {
    const auto byState = [](LevelState state) {
        return state == LevelState::ACTIVE      ? BranchOutcome::Taken
               : state == LevelState::UNDECIDED ? BranchOutcome::Unreadable
                                                : BranchOutcome::NotTaken;
    };
    BranchOutcome outcome;
    std::uint32_t depth = depth_;
    switch (directive.kind) {
    case DIR_IF:
    case DIR_IFDEF:
    case DIR_IFNDEF:
        if (stack.depth() != depth_ + 1)
            return; // refused: no group was opened
        depth = stack.depth();
        outcome = !enclosingIncluded_ ? BranchOutcome::OuterExcluded : byState(stack.state(depth));
        break;
    case DIR_ELIF:
    case DIR_ELSE:
        if (depth_ == 0 || stack.depth() != depth_)
            return;
        // The order of these tests matters: an excluded outer group outranks this group's own
        // state, and only a group still SEARCHING has its #elif judged by the new state.
        if (!outerIncluded_)
            outcome = BranchOutcome::OuterExcluded;
        else if (state_ == LevelState::UNDECIDED)
            outcome = BranchOutcome::Unreadable;
        else if (state_ != LevelState::SEARCHING)
            outcome = BranchOutcome::EarlierTaken;
        else
            outcome = directive.kind == DIR_ELSE ? BranchOutcome::Taken : byState(stack.state(depth));
        break;
    case DIR_ENDIF:
        if (depth_ == 0 || stack.depth() + 1 != depth_)
            return;
        outcome = BranchOutcome::Closed;
        break;
    default: return;
    }
    // Other outcomes keep no value, so a skipped #elif does not carry the result of a condition
    // evaluated before it.
    std::optional<ConditionValue> value;
    if (outcome == BranchOutcome::Taken || outcome == BranchOutcome::NotTaken)
        value = stack.lastCondition();
    log_.add({directive.firstLine, depth, directive.kind, outcome, directive.text ? directive.text : "", std::move(value)});
}

} // namespace znl
