// Quoting the launcher's arguments again for the engine's command-line reader.
#include "grep_launcher/command_text.h"

#include <cctype>

namespace znl::launcher {

namespace {

// Turns an argument vector into one text that splits into the same words again. A single index
// runs through the arguments once: options first, then the pattern, then the masks, which are
// copied unchanged. Directory and pattern pass through the quoting helper, which leaves a plain
// word as it is.
bool needsQuotes(const std::string& word) {
    if (word.empty() || word.front() == '"' || word.front() == '-')
        return true;
    for (const char c : word)
        if (std::isspace(static_cast<unsigned char>(c)))
            return true;
    return false;
}

std::string asWord(const std::string& word) {
    if (!needsQuotes(word))
        return word;
    std::string quoted = "\"";
    for (const char c : word) {
        // Only a quoted word gets escapes: `a "b` becomes `"a \"b"`, while `\bfoo` needs no quotes
        // and keeps its single backslash.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

bool isDirectoryOption(const std::string& argument) {
    return argument.size() >= 2 && argument[0] == '-' && (argument[1] == 'd' || argument[1] == 'D');
}

} // namespace

std::string grepCommandText(const std::vector<std::string>& arguments) {
    std::vector<std::string> words;
    std::size_t i = 0;
    bool patternTaken = false;
    // Options, as the engine reads them: two characters each, "-d" with its directory word.
    for (; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The "--" itself is dropped. The argument after it becomes the pattern, and a leading '-'
        // there gets quotes, so it does not look like an option.
        if (argument == "--") {
            ++i;
            break;
        }
        if (argument.empty() || argument[0] != '-')
            break;
        // "-dsrc" and "-d", "src" both give `-d src`. A separate directory is taken whatever it
        // begins with; a final "-d" goes out alone.
        if (isDirectoryOption(argument)) {
            words.push_back(argument.substr(0, 2));
            if (argument.size() > 2)
                words.push_back(asWord(argument.substr(2)));
            else if (i + 1 < arguments.size())
                words.push_back(asWord(arguments[++i]));
            continue;
        }
        words.push_back(argument.substr(0, 2));
        if (argument.size() > 2) {
            // "-rc": the engine reads the option and then the rest as the pattern.
            words.push_back(asWord(argument.substr(2)));
            // With "-rc", "*.h" the text is `-r c *.h`: the pattern is already there, so the next
            // argument must count as a mask.
            patternTaken = true;
            ++i;
            break;
        }
    }
    if (!patternTaken && i < arguments.size())
        words.push_back(asWord(arguments[i++]));
    for (; i < arguments.size(); ++i)
        words.push_back(arguments[i]);

    std::string text;
    for (const std::string& word : words) {
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return text;
}

} // namespace znl::launcher
