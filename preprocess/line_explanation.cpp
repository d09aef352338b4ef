// The document's own file holds the group log of its last run, its visible map and its table; the
// macros of a condition are described from the table as it stood at the condition's line, and
// valued as that run's conditions were (classic or as today's compilers do).
#include "preprocess/line_explanation.h"

#include "platform/core/message_boxes.h"
#include "preprocess/expression_eval.h"
#include "preprocess/file_list.h"
#include "preprocess/full_mode.h"
#include "preprocess/group_log.h"
#include "preprocess/processed_document.h"
#include "preprocess/source_file.h"
#include "preprocess/symbol.h"
#include "preprocess/visible_map.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

namespace znl {

using enum DirectiveKind;

namespace {

std::string numberText(std::uintmax_t bits, bool isUnsigned) {
    return isUnsigned ? format("%ju (unsigned)", bits) : format("%jd", static_cast<std::intmax_t>(bits));
}

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// The macro names of a condition in the order written, each once. `defined` and the `__has_…`
/// operators are no macros, and the operands of the latter (`__has_include(<sys/stat.h>)`) no names.
std::vector<std::string> namedMacros(std::string_view text) {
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
            while (at < text.size() && isNameCharacter(text[at]))
                ++at;
        } else if (std::isalpha(c) || c == '_') {
            const std::size_t start = at;
            while (at < text.size() && isNameCharacter(text[at]))
                ++at;
            std::string name(text.substr(start, at - start));
            if (name.starts_with("__has_")) {
                at = text.find_first_not_of(" \t", at);
                if (at != std::string::npos && text[at] == '(') {
                    const std::size_t close = text.find(')', at);
                    at = close == std::string::npos ? text.size() : close + 1;
                }
                if (at == std::string::npos)
                    at = text.size();
            } else if (name != "defined" && std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(std::move(name));
            }
        } else {
            ++at;
        }
    }
    return names;
}

/// The condition of a group directive's text as full mode evaluates it: what follows `#if` or
/// `#elif`, and `defined NAME` for the forms that test a name.
std::string conditionOf(std::string_view text) {
    std::size_t at = text.find_first_not_of(" \t");
    if (at != std::string_view::npos && text.compare(at, 2, "%:") == 0)
        ++at;
    at = text.find_first_not_of(" \t", at == std::string_view::npos ? text.size() : at + 1);
    std::size_t end = at;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
        ++end;
    if (at == std::string_view::npos)
        return {};
    const std::string_view keyword = text.substr(at, end - at);
    const std::string rest(text.substr(end));
    return keyword.ends_with("def") ? "defined " + rest : rest;
}

bool hasFilePlace(const POSITION& at) { return at.isSet() && at.line != 0; }

/// Builds one explanation; every macro lookup is at a condition's top-level line.
class Explainer {
public:
    Explainer(const GroupLog& log, const SYMBOL_TABLE* symbols, const std::string& path)
        : log_(log), symbols_(symbols), path_(path) {
        if (log.fullMode())
            full_ = makeOwned<FullMode>(*log.fullMode(), nullptr);
    }

    /// False when the log's run read its conditions as today's compilers do and the means to
    /// value them that way could not be made: the classic way would explain them wrongly.
    bool ready() const { return full_ || !log_.fullMode(); }

    /// The branch's line, text and outcome, and the macros that decided it.
    void branch(const GroupRecord& record);

    LineExplanation result;

private:
    std::string outcomeText(const GroupRecord& record, const GroupRecordList& earlier) const;
    /// The macros of `condition`, looked up at its line; `tagged` names that line.
    void macros(const GroupRecord& condition, bool tagged, std::vector<std::string>& listed);
    /// What `name` was at `line`: "defined at …", "not defined (…)".
    std::string macroFacts(const std::string& name, std::uint32_t line);
    std::optional<std::string> valueOf(const SYMBOL& symbol, std::uint32_t line);
    std::string definitionPlace(const SYMBOL& symbol) const;
    std::string undefinitionPlace(const SYMBOL& symbol) const;
    void addPlace(const SYMBOL& symbol, PositionKind kind, std::string text);

    const GroupLog& log_;
    const SYMBOL_TABLE* symbols_;
    const std::string& path_;
    Owned<FullMode> full_;
};

void Explainer::branch(const GroupRecord& record) {
    const GroupRecordList earlier = log_.earlierBranches(record);
    const std::string directive = format("line %u: %s", unsigned{record.line}, record.text.c_str());
    result.text += "  " + directive + "\n      " + outcomeText(record, earlier) + "\n";
    result.places.push_back({nullptr, PositionKind::Definition, record.line, directive});
    if (!symbols_)
        return;
    std::vector<std::string> listed;
    switch (record.outcome) {
    case BranchOutcome::Taken:
        if (record.kind != DIR_ELSE) {
            macros(record, false, listed);
            break;
        }
        // Every earlier condition was false; together they made the #else taken.
        for (const GroupRecord* before : earlier)
            macros(*before, true, listed);
        break;
    case BranchOutcome::NotTaken:
    case BranchOutcome::Unreadable: macros(record, false, listed); break;
    case BranchOutcome::EarlierTaken: {
        // Its own condition was never read: what counts is the branch that was taken.
        const auto taken = std::find_if(earlier.begin(), earlier.end(),
                                        [](const GroupRecord* before) { return before->outcome == BranchOutcome::Taken; });
        if (taken != earlier.end())
            macros(**taken, true, listed);
        break;
    }
    case BranchOutcome::OuterExcluded:
    case BranchOutcome::Closed: break;
    }
}

std::string Explainer::outcomeText(const GroupRecord& record, const GroupRecordList& earlier) const {
    const char* taken = record.outcome == BranchOutcome::Taken ? "taken" : "not taken";
    switch (record.outcome) {
    case BranchOutcome::Taken:
    case BranchOutcome::NotTaken:
        if (record.kind == DIR_ELSE)
            return "taken: no earlier branch was";
        if (!record.value) // an #if inside a group that shows every branch
            return "not evaluated: taken, since the enclosing group could not be evaluated";
        if (!record.value->evaluated)
            return "could not be evaluated" + (record.value->error.empty() ? "" : " (" + record.value->error + ")") +
                   ": taken as " + (record.outcome == BranchOutcome::Taken ? "true" : "false") + ", as answered";
        return "evaluated to " + numberText(record.value->bits, record.value->isUnsigned) + ": " + taken;
    case BranchOutcome::Unreadable: return "could not be evaluated: every branch of the group is shown as included";
    case BranchOutcome::EarlierTaken:
        for (const GroupRecord* before : earlier)
            if (before->outcome == BranchOutcome::Taken)
                return format("not %s: the branch of line %u was taken", record.kind == DIR_ELSE ? "taken" : "evaluated",
                              unsigned{before->line});
        return "not evaluated: an earlier branch of the group was taken";
    case BranchOutcome::OuterExcluded: return "not evaluated: the enclosing group is excluded";
    case BranchOutcome::Closed:
        return earlier.empty() ? "ends the group" : format("ends the group of line %u", unsigned{earlier.front()->line});
    }
    return "";
}

void Explainer::macros(const GroupRecord& condition, bool tagged, std::vector<std::string>& listed) {
    if (condition.kind == DIR_ELSE)
        return;
    std::vector<std::string> names;
    if (full_) {
        // The names the expansion read, pasted ones included, not the words written.
        for (const EngineString& name : full_->namesRead(conditionOf(condition.text).c_str(), *symbols_, condition.line,
                                                          condition.line))
            names.emplace_back(name);
    } else {
        names = namedMacros(condition.text);
    }
    for (const std::string& name : names) {
        std::string facts = macroFacts(name, condition.line);
        // The same macro in two conditions of a group is told once while it stood the same.
        const std::string key = name + '\n' + facts;
        if (std::find(listed.begin(), listed.end(), key) != listed.end())
            continue;
        listed.push_back(key);
        std::string head = name;
        if (const SYMBOL* symbol = symbols_->findInForce(name.c_str(), condition.line); symbol && symbol->parameters) {
            head += "(";
            for (std::uint32_t i = 0; i < symbol->parameters->count(); ++i)
                head += std::string(i ? ", " : "") + (*symbol->parameters)[i]->name;
            head += ")";
        }
        if (tagged)
            head += format(" at line %u", unsigned{condition.line});
        result.text += "      " + head + ": " + facts + "\n";
    }
}

std::string Explainer::macroFacts(const std::string& name, std::uint32_t line) {
    if (const SYMBOL* symbol = symbols_->findInForce(name.c_str(), line)) {
        const std::string body = symbol->definitionText ? symbol->definitionText.get() : "";
        const std::string place = definitionPlace(*symbol);
        std::string facts = "defined " + place + " as [" + body + "]";
        if (const std::optional<std::string> value = valueOf(*symbol, line); value && *value != body)
            facts += ", value " + *value;
        addPlace(*symbol, PositionKind::Definition, name + ": defined " + place);
        return facts;
    }
    if (full_ && isBuiltinMacro(name, nullptr))
        return "defined by the compiler";
    for (std::uint32_t n = 0;; ++n) {
        const SYMBOL* symbol = symbols_->nthDefinition(name.c_str(), n);
        if (!symbol)
            return "not defined";
        if (symbol->undefinedAt.isSet() && symbols_->topLevelLine(symbol->undefinedAt, PositionKind::Undefinition) <= line) {
            const std::string undefined = undefinitionPlace(*symbol);
            const std::string defined = definitionPlace(*symbol);
            addPlace(*symbol, PositionKind::Undefinition, name + ": undefined " + undefined);
            addPlace(*symbol, PositionKind::Definition, name + ": defined " + defined);
            return "not defined (undefined " + undefined + ", defined " + defined + ")";
        }
    }
}

std::optional<std::string> Explainer::valueOf(const SYMBOL& symbol, std::uint32_t line) {
    if (symbol.isFunctionLike() || !symbol.name)
        return std::nullopt;
    if (full_) {
        // As `#if NAME` would read it there.
        const FullConditionResult result = full_->evaluate(symbol.name, *symbols_, line, line);
        return result.evaluated ? std::optional(numberText(result.bits, result.isUnsigned)) : std::nullopt;
    }
    if (symbol.hasConstant())
        return symbol.kind() == kUnsignedConstant ? numberText(static_cast<std::uint32_t>(symbol.constantValue()), true)
                                                  : numberText(static_cast<std::uintmax_t>(std::intmax_t{symbol.constantValue()}), false);
    std::int32_t value = 0;
    if (symbol.kind() == kExpressionValue &&
        evaluate(EvaluationContext{symbols_, line}, symbol.expression(), false, &value))
        return numberText(static_cast<std::uintmax_t>(std::intmax_t{value}), false);
    return std::nullopt;
}

std::string Explainer::definitionPlace(const SYMBOL& symbol) const {
    const POSITION& at = symbol.definedAt;
    if (!hasFilePlace(at) || !at.fileChain || at.fileChain->count == 0)
        return "before the document (predefined or from the settings)";
    const char* file = FileList::path((*at.fileChain)[static_cast<std::uint32_t>(at.fileChain->count - 1)]);
    return format("at %s:%u", file ? file : "?", unsigned{at.line});
}

std::string Explainer::undefinitionPlace(const SYMBOL& symbol) const {
    const POSITION& at = symbol.undefinedAt;
    if (!hasFilePlace(at))
        return "before the document (from the settings)";
    const IncludeContext context = symbols_->includeContextOf(at, 0);
    const char* file = context ? context.path() : path_.c_str();
    // An undefinition records no files: in a table copied for an included file, one in the run's
    // top-level file is in the file its include marker names first.
    const SYMBOL* marker = symbols_->includeMarker();
    if (!context && marker && marker->definedAt.fileChain && marker->definedAt.fileChain->count != 0)
        file = FileList::path((*marker->definedAt.fileChain)[0]);
    return format("at %s:%u", file ? file : "?", unsigned{at.line});
}

void Explainer::addPlace(const SYMBOL& symbol, PositionKind kind, std::string text) {
    const POSITION& at = kind == PositionKind::Definition ? symbol.definedAt : symbol.undefinedAt;
    if (!hasFilePlace(at))
        return;
    for (const ExplainedPlace& place : result.places)
        if (place.symbol == &symbol && place.kind == kind)
            return;
    result.places.push_back({&symbol, kind, at.line, std::move(text)});
}

} // namespace

namespace {
std::optional<LineExplanation> explain(const GroupLog& log, const SYMBOL_TABLE* symbols, const std::string& path,
                                       std::uint32_t line, bool hidden) {
    Explainer explainer(log, symbols, path);
    if (!explainer.ready())
        return std::nullopt;
    explainer.result.line = line;
    explainer.result.hidden = hidden;
    std::string& text = explainer.result.text;
    text = format("Line %u is %s", unsigned{line}, hidden ? "hidden" : "shown");
    auto branches = log.enclosing(line);
    const GroupRecord* own = log.at(line);
    if (own) {
        // The group an #elif, #else or #endif continues is its own, not one around it.
        if (!branches.empty() && branches.front()->depth == own->depth && own->kind != DIR_IF &&
            own->kind != DIR_IFDEF && own->kind != DIR_IFNDEF)
            branches.erase(branches.begin());
        text += hidden ? ": it is a directive of a conditional group, never compiled text itself.\n"
                       : ": it is a directive of a conditional group.\n";
        explainer.branch(*own);
        if (!branches.empty())
            text += format("It lies in %u conditional group%s, innermost first.\n", unsigned(branches.size()),
                           branches.size() == 1 ? "" : "s");
    } else if (branches.empty()) {
        text += ": it lies in no conditional group.\n";
    } else {
        text += format(": it lies in %u conditional group%s, innermost first.\n", unsigned(branches.size()),
                       branches.size() == 1 ? "" : "s");
    }
    for (const GroupRecord* branch : branches)
        explainer.branch(*branch);
    if (!symbols && (own || !branches.empty()))
        text += "The symbol list was freed after the run: the macros are not described.\n";
    return std::move(explainer.result);
}
} // namespace

std::optional<LineExplanation> explainLine(const GroupLog& log, const SYMBOL_TABLE* symbols, const std::string& path,
                                           std::uint32_t line, bool hidden) {
    try {
        return explain(log, symbols, path, line, hidden);
    } catch (const std::bad_alloc&) {
        // The engine's containers report exhaustion by throwing; an explanation is all or nothing.
        return std::nullopt;
    }
}

std::optional<LineExplanation> explainDocumentLine(const PROCESSED_DOCUMENT& document, std::uint32_t line,
                                                   std::string& problem) {
    const SOURCE_FILE* file = document.sourceFile();
    if (!file || line == 0 || line > file->storedLineCount()) {
        problem = format("There is no line %u: the file has %u lines.", unsigned{line},
                         unsigned{file ? file->storedLineCount() : 0u});
        return std::nullopt;
    }
    if (!file->groupLog) {
        problem = "The file has not been preprocessed since it was loaded or edited.";
        return std::nullopt;
    }
    const bool hidden = file->visibleMap() && file->visibleMap()->isHidden({line});
    std::optional<LineExplanation> explanation =
        explainLine(*file->groupLog, document.symbols(), file->fullPathName(), line, hidden);
    if (!explanation)
        problem = kOutOfMemoryText;
    return explanation;
}

IncludeContext firstInclusionOf(const SYMBOL_TABLE& table, const std::string& path) {
    // Markers are recorded as their files end, the latest first here: the last match ended first.
    SYMBOL* first = nullptr;
    for (std::uint32_t n = 0; SYMBOL* marker = table.nthDefinition(kIncludeMarkerName, n); ++n)
        if (marker->definitionText && path == marker->definitionText.get())
            first = marker;
    return first ? IncludeContext(&table, first) : IncludeContext();
}

} // namespace znl
