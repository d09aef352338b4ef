// Replaying the recorded group directives up to a line gives the branches around it; the symbol
// table of the same run says what each named macro was there.
#include "preprocess/group_log.h"

#include "platform/core/message_boxes.h"
#include "preprocess/chain.h"
#include "preprocess/file_list.h"
#include "preprocess/symbol.h"
#include "preprocess/symbol_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace znl {

using enum DirectiveKind;

std::vector<const GroupRecord*> GroupLog::enclosing(std::uint16_t line) const {
    std::vector<const GroupRecord*> open;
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

void GroupRecorder::before(const CONDITION_STACK& stack) {
    depth_ = stack.depth();
    state_ = stack.state(depth_);
    enclosingIncluded_ = state_ >= LevelState::ACTIVE;
    outerIncluded_ = depth_ == 0 || stack.state(static_cast<std::uint16_t>(depth_ - 1)) >= LevelState::ACTIVE;
}

void GroupRecorder::after(const DIRECTIVE& directive, const CONDITION_STACK& stack) {
    const auto byState = [](LevelState state) {
        return state == LevelState::ACTIVE      ? BranchOutcome::Taken
               : state == LevelState::UNDECIDED ? BranchOutcome::Unreadable
                                                : BranchOutcome::NotTaken;
    };
    BranchOutcome outcome;
    std::uint16_t depth = depth_;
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
    log_.add({directive.firstLine, depth, directive.kind, outcome, directive.text ? directive.text : ""});
}

namespace {

const char* outcomeText(const GroupRecord& record) {
    switch (record.outcome) {
    case BranchOutcome::Taken: return record.kind == DIR_ELSE ? "taken: no earlier branch was" : "true: taken";
    case BranchOutcome::NotTaken: return "false: not taken";
    case BranchOutcome::Unreadable: return "could not be evaluated: shown as included";
    case BranchOutcome::EarlierTaken: return "not evaluated: an earlier branch of the group was taken";
    case BranchOutcome::OuterExcluded: return "not evaluated: the enclosing group is excluded";
    case BranchOutcome::Closed: break;
    }
    return "";
}

/// The macro names of a condition in the order written, each once; `defined` is an operator.
std::vector<std::string> namedMacros(const std::string& text) {
    std::vector<std::string> names;
    std::size_t at = text.find_first_not_of(" \t#");
    // Past the directive's own name.
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at])))
        ++at;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '"' || c == '\'') {
            const std::size_t end = text.find(static_cast<char>(c), at + 1);
            at = end == std::string::npos ? text.size() : end + 1;
        } else if (std::isdigit(c)) {
            while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
                ++at;
        } else if (std::isalpha(c) || c == '_') {
            const std::size_t start = at;
            while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
                ++at;
            std::string name = text.substr(start, at - start);
            if (name != "defined" && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
        } else
            ++at;
    }
    return names;
}

std::string definitionPlace(const SYMBOL& symbol) {
    const POSITION& at = symbol.definedAt;
    if (!at.isSet() || at.line == 0 || !at.fileChain || at.fileChain->count == 0)
        return "before the document (predefined or from the settings)";
    const char* file = FileList::path((*at.fileChain)[static_cast<std::uint16_t>(at.fileChain->count - 1)]);
    return format("at %s:%u", file ? file : "?", unsigned{at.line});
}

std::string undefinitionPlace(const SYMBOL_TABLE& symbols, const SYMBOL& symbol, const std::string& path) {
    const POSITION& at = symbol.undefinedAt;
    if (at.line == 0)
        return "before the document (from the settings)";
    const IncludeContext context = symbols.includeContextOf(at, 0);
    return format("at %s:%u", context ? context.path() : path.c_str(), unsigned{at.line});
}

std::string macroText(const SYMBOL_TABLE& symbols, const std::string& name, std::uint16_t line,
                      const std::string& path) {
    if (const SYMBOL* symbol = symbols.findInForce(name.c_str(), line)) {
        std::string text = name;
        if (symbol->parameters) {
            text += "(";
            for (std::uint16_t i = 0; i < symbol->parameters->count(); ++i)
                text += std::string(i ? ", " : "") + (*symbol->parameters)[i]->name;
            text += ")";
        }
        return text + ": defined " + definitionPlace(*symbol) + " as [" +
               (symbol->definitionText ? symbol->definitionText : "") + "]";
    }
    for (std::uint16_t n = 0;; ++n) {
        const SYMBOL* symbol = symbols.nthDefinition(name.c_str(), n);
        if (!symbol)
            return name + ": not defined";
        if (symbol->undefinedAt.isSet() && symbols.topLevelLine(symbol->undefinedAt, PositionKind::Undefinition) <= line)
            return name + ": not defined (undefined " + undefinitionPlace(symbols, *symbol, path) + ", defined " +
                   definitionPlace(*symbol) + ")";
    }
}

} // namespace

std::string explainLine(const GroupLog& log, const SYMBOL_TABLE* symbols, const std::string& path,
                        std::uint16_t line, bool hidden) {
    const auto branches = log.enclosing(line);
    std::string text = format("Line %u is %s", unsigned{line}, hidden ? "hidden" : "shown");
    if (branches.empty())
        return text + ": it lies in no conditional group.\n";
    text += format(": it lies in %u conditional group%s, innermost first.\n", unsigned(branches.size()),
                   branches.size() == 1 ? "" : "s");
    for (const GroupRecord* branch : branches) {
        text += format("  line %u: %s\n      %s\n", unsigned{branch->line}, branch->text.c_str(), outcomeText(*branch));
        if (!symbols || branch->kind == DIR_ELSE)
            continue;
        for (const std::string& name : namedMacros(branch->text))
            text += "      " + macroText(*symbols, name, branch->line, path) + "\n";
    }
    return text;
}

} // namespace znl
