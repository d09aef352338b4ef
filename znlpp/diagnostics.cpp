// Writing one diagnostic line.
#include "znlpp/diagnostics.h"

#include "znlpp/terminal_text.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace znl::pp {

namespace {

void writeLine(const std::string& place, Severity severity, std::string_view text) {
    std::string line = terminalText(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "%s: %s: %s\n", place.c_str(), severity == Severity::Error ? "error" : "warning", line.c_str());
    std::fflush(stderr);
}

} // namespace

void reportAt(std::string_view file, unsigned line, Severity severity, std::string_view text) {
    writeLine(terminalText(file) + ":" + std::to_string(line), severity, text);
}

void report(Severity severity, std::string_view text) { writeLine("znlpp", severity, text); }

std::string_view withoutFullStop(std::string_view message) {
    while (message.ends_with('.'))
        message.remove_suffix(1);
    return message;
}

} // namespace znl::pp
