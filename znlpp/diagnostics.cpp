// Writing one diagnostic line.
#include "znlpp/diagnostics.h"

#include "znlpp/terminal_text.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace znl::pp {

namespace {

/// The one path `showPathAs` renames (znlpp reads one standard input) and its shown name.
std::string& renamedPath() {
    // A static inside a function is constructed on first use, so it is ready however early a
    // diagnostic is written. Empty means that no path is renamed.
    static std::string path;
    return path;
}
std::string& shownName() {
    static std::string name;
    return name;
}

void writeLine(const std::string& place, Severity severity, std::string_view text) {
    // Paths are replaced after the conversion to terminal text, and line breaks last, so that a
    // break in the shown name cannot split the line either.
    std::string line = withShownPaths(terminalText(text));
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "%s: %s: %s\n", place.c_str(), severity == Severity::Error ? "error" : "warning", line.c_str());
    std::fflush(stderr);
}

} // namespace

void reportAt(std::string_view file, unsigned line, Severity severity, std::string_view text) {
    writeLine(withShownPaths(terminalText(file)) + ":" + std::to_string(line), severity, text);
}

void report(Severity severity, std::string_view text) { writeLine("znlpp", severity, text); }

// There is one pair only: a second call replaces the first.
void showPathAs(std::string path, std::string shown) {
    renamedPath() = std::move(path);
    shownName() = std::move(shown);
}

std::string withShownPaths(std::string text) {
    const std::string& path = renamedPath();
    // An empty path would be found at every position, and the loop below would insert the shown
    // name without end.
    if (path.empty())
        return text;
    // The search goes on behind the inserted name, so a shown name that itself contains the path
    // is not replaced again.
    for (std::size_t at = 0; (at = text.find(path, at)) != std::string::npos; at += shownName().size())
        text.replace(at, path.size(), shownName());
    return text;
}

// All full stops at the end go, so "Wait..." becomes "Wait". The result is a view into the
// caller's characters and must not outlive them.
std::string_view withoutFullStop(std::string_view message) {
    while (message.ends_with('.'))
        message.remove_suffix(1);
    return message;
}

} // namespace znl::pp
