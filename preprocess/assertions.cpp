// Keeping the assertions of a run, and reading the text of `#assert`.
#include "preprocess/assertions.h"

#include "preprocess/pp_token.h"
#include "preprocess/symbol_table.h"

namespace znl {

namespace {

/// `predicate(answer)` or a bare `predicate`: false when `text` is neither.
bool split(std::string_view text, EngineString* predicate, EngineString* answer, bool* hasAnswer) {
    const PpTokens tokens = tokenizeLine(text);
    if (tokens.empty() || tokens[0].kind != PpTokenKind::Identifier)
        return false;
    *predicate = tokens[0].text;
    *hasAnswer = tokens.size() > 1;
    if (!*hasAnswer)
        return true;
    // The shortest accepted form is four tokens, as in `machine(x86_64)`; `machine()` has three
    // and is refused. `predicate` and `hasAnswer` are already written by then, so callers must not
    // use them after a false.
    if (!tokens[1].is("(") || !tokens.back().is(")") || tokens.size() < 4)
        return false;
    answer->clear();
    // Takes the tokens strictly between the outer parentheses, so an answer's own parentheses stay
    // part of it. The spacing must match that of `normalAnswer`, because `holds` compares whole
    // strings.
    for (std::size_t i = 2; i + 1 < tokens.size(); ++i) {
        if (!answer->empty())
            answer->push_back(' ');
        *answer += tokens[i].text;
    }
    return true;
}

} // namespace

EngineString Assertions::normalAnswer(std::string_view answer) {
    EngineString normal;
    for (const PpToken& token : tokenizeLine(answer)) {
        if (!normal.empty())
            normal.push_back(' ');
        normal += token.text;
    }
    return normal;
}

void Assertions::predefine(const SYMBOL_TABLE& symbols) {
    const auto defined = [&](const char* name) { return symbols.isDefined(name, 0); };
    if (defined("__linux__"))
        answers_["system"].insert("linux");
    if (defined("__unix__")) {
        answers_["system"].insert("unix");
        answers_["system"].insert("posix");
    }
    // `x86_64` is looked up as `__x86_64__`; the bare name becomes the answer to both predicates.
    for (const char* cpu : {"x86_64", "i386"}) {
        if (defined((std::string("__") + cpu + "__").c_str())) {
            answers_["cpu"].insert(cpu);
            answers_["machine"].insert(cpu);
        }
    }
}

bool Assertions::assertText(std::string_view text) {
    EngineString predicate, answer;
    bool hasAnswer = false;
    // A bare predicate splits successfully but asserts nothing, so it is refused here, unlike in
    // `unassertText`.
    if (!split(text, &predicate, &answer, &hasAnswer) || !hasAnswer)
        return false;
    answers_[predicate].insert(answer);
    return true;
}

bool Assertions::unassertText(std::string_view text) {
    EngineString predicate, answer;
    bool hasAnswer = false;
    if (!split(text, &predicate, &answer, &hasAnswer))
        return false;
    // Removing the last answer by name leaves the predicate with an empty set. Dropping something
    // never asserted still counts as success.
    if (!hasAnswer)
        answers_.erase(predicate);
    else if (const auto found = answers_.find(predicate); found != answers_.end())
        found->second.erase(answer);
    return true;
}

bool Assertions::holds(std::string_view predicate, std::string_view answer) const {
    const auto found = answers_.find(EngineString(predicate));
    if (found == answers_.end())
        return false;
    // The emptiness test matters because a predicate can outlive its answers after `unassertText`.
    return answer.empty() ? !found->second.empty() : found->second.count(normalAnswer(answer)) != 0;
}

} // namespace znl
