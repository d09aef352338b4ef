// Reading a regular expression atom by atom, as its compiler does, keeping the runs of characters
// that stand alone: each atom without a repeat after it must be in the line, next to its neighbours.
#include "grep/required_literal.h"

#include <optional>

namespace znl::grep {

namespace {

/// The character an escape inside or outside a class stands for, or none for an escape that is
/// not a plain character.
std::optional<char> escapedCharacter(char c) {
    switch (c) {
    case '$':
    case '*':
    case '-':
    case '.':
    case '[':
    case ']':
    case '^':
    case '\\':
        return c;
    case 'b':
        return '\b';
    case 't':
        return '\t';
    default:
        return std::nullopt;
    }
}

class Reader {
public:
    Reader(const std::string& pattern, bool caseSensitive) : p_(pattern), caseSensitive_(caseSensitive) {}

    /// The longest run, or none when the pattern holds something unknown.
    std::optional<std::string> longestRun() {
        while (at_ < p_.size()) {
            std::optional<char> plain;
            if (!readAtom(plain))
                return std::nullopt;
            const bool repeated = readModifier();
            if (plain && !repeated && (caseSensitive_ || static_cast<unsigned char>(*plain) < 0x80))
                run_ += *plain;
            else
                endRun();
        }
        endRun();
        return best_;
    }

private:
    /// One atom; `plain` is its character when it is a plain one. False for what is not known.
    bool readAtom(std::optional<char>& plain) {
        const char c = p_[at_];
        if (c == '^' || c == '$' || c == '.') {
            ++at_;
            return true;
        }
        if (c == '[')
            return skipClass();
        if (c != '\\') {
            ++at_;
            plain = c;
            return true;
        }
        if (at_ + 1 >= p_.size())
            return false;
        const char e = p_[at_ + 1];
        if (e == '<' || e == '>') {
            at_ += 2;
            return true;
        }
        if (e == '(')
            return skipGroup();
        plain = escapedCharacter(e);
        at_ += 2;
        return plain.has_value();
    }

    /// `[...]`: its end is the first `]` that no backslash makes literal.
    bool skipClass() {
        for (std::size_t i = at_ + 1; i < p_.size(); ++i) {
            if (p_[i] == '\\')
                ++i;
            else if (p_[i] == ']') {
                at_ = i + 1;
                return true;
            }
        }
        return false;
    }

    /// `\(...\)` with what it holds: none of it is counted on, as a group may be repeated or hold
    /// alternatives.
    bool skipGroup() {
        int depth = 0;
        for (std::size_t i = at_; i + 1 < p_.size(); ++i) {
            if (p_[i] == '[') {
                const std::size_t saved = at_;
                at_ = i;
                if (!skipClass())
                    return false;
                i = at_ - 1;
                at_ = saved;
                continue;
            }
            if (p_[i] != '\\')
                continue;
            if (p_[i + 1] == '(')
                ++depth;
            else if (p_[i + 1] == ')' && --depth == 0) {
                at_ = i + 2;
                return true;
            }
            ++i;
        }
        return false;
    }

    /// A repeat behind the atom: `*`, `\+`, `\?` or a count `\{...\}`.
    bool readModifier() {
        if (at_ >= p_.size())
            return false;
        if (p_[at_] == '*') {
            ++at_;
            return true;
        }
        if (p_[at_] != '\\' || at_ + 1 >= p_.size())
            return false;
        const char e = p_[at_ + 1];
        if (e == '+' || e == '?') {
            at_ += 2;
            return true;
        }
        if (e != '{')
            return false;
        const std::size_t close = p_.find("\\}", at_ + 2);
        at_ = close == std::string::npos ? p_.size() : close + 2;
        return true;
    }

    void endRun() {
        if (run_.size() > best_.size())
            best_ = run_;
        run_.clear();
    }

    const std::string& p_;
    bool caseSensitive_;
    std::size_t at_ = 0;
    std::string run_;
    std::string best_;
};

/// The pattern's alternatives: split at each `\|` outside groups and classes.
std::vector<std::string> alternatives(const std::string& pattern) {
    std::vector<std::string> branches(1);
    int depth = 0;
    bool inClass = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            const char e = pattern[i + 1];
            if (!inClass && e == '|' && depth == 0) {
                branches.emplace_back();
                ++i;
                continue;
            }
            if (!inClass)
                depth += e == '(' ? 1 : e == ')' ? -1 : 0;
            branches.back() += pattern.substr(i, 2);
            ++i;
            continue;
        }
        if (c == '[')
            inClass = true;
        else if (c == ']')
            inClass = false;
        branches.back() += c;
    }
    return branches;
}

} // namespace

std::vector<std::string> requiredLiterals(const std::string& pattern, bool regularExpression, bool caseSensitive) {
    if (!regularExpression)
        return {pattern};
    std::vector<std::string> literals;
    for (const std::string& branch : alternatives(pattern)) {
        const std::optional<std::string> run = Reader(branch, caseSensitive).longestRun();
        if (!run || run->empty())
            return {}; // this alternative promises nothing, so neither does the pattern
        literals.push_back(*run);
    }
    return literals;
}

} // namespace znl::grep
