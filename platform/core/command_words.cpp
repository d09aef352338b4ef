// Word splitting of a command line with the quoting rules of a POSIX shell.
#include "platform/core/command_words.h"

namespace znl {

// Splits a command in one pass, adding characters to `word` and storing it at an unquoted blank or
// at the end. Quoted and plain pieces that touch join up: `a"b c"'d'` gives the single word `ab
// cd`. `inWord` rather than the word's length decides what is stored, so `""` yields an empty word
// while runs of blanks yield none. `quotedCommandWord` is the counterpart that builds a word this
// function reads back unchanged.
std::optional<std::vector<std::string>> splitCommandWords(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false; // "" is a word of its own, so quotes start one too
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            if (++i == command.size())
                return std::nullopt;
            word += command[i];
        } else if (c == '\'') {
            const std::size_t close = command.find('\'', i + 1);
            if (close == std::string::npos)
                return std::nullopt;
            // For `'ab'` at i = 0, close is 3 and 3 - 0 - 1 = 2 characters are taken.
            word.append(command, i + 1, close - i - 1);
            i = close;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i == command.size())
                    return std::nullopt;
                if (command[i] == '"')
                    break;
                // Before any other character the backslash stays in the word.
                if (command[i] == '\\' && i + 1 < command.size() && (command[i + 1] == '"' || command[i + 1] == '\\'))
                    ++i;
                word += command[i];
            }
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::string quotedCommandWord(const std::string& word) {
    std::string quoted = "'";
    // Closes the quotes, adds an escaped quote and reopens them: `it's` becomes `'it'\''s'`.
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace znl
