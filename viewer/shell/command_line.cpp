// Parsing the viewer's program arguments.
#include "viewer/shell/command_line.h"

#include <charconv>

namespace znl {

namespace {

// Turns the program arguments into a ViewerCommandLine: a file with an optional line, a profile or
// home directory, output files, or an action such as help or refusal. The parser walks the tokens
// once, and flags carry an option that awaits its value over to the next token. Options still
// lacking their value or file are refused after the loop. The caller supplies the test for an
// existing file, which decides whether a numeric suffix is a line or part of the name.
constexpr std::uint32_t kMaxLine = UINT32_MAX;

/// The line of a "+LINE" or ":LINE" suffix, or none when `digits` is not a number of 1..4294967295.
std::optional<std::uint32_t> lineNumber(std::string_view digits) {
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [rest, error] = std::from_chars(digits.data(), end, value);
    // A number too large, such as 4294967296, sets error; trailing text, as in "12x", leaves rest
    // before end; a sign is not accepted for an unsigned value.
    if (digits.empty() || error != std::errc() || rest != end || value < 1 || value > kMaxLine)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Empty text gives false, so "a.c:" stays a plain file name.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Starts from a fresh result, so nothing parsed before the bad token reaches the caller.
ViewerCommandLine refuse(std::string message) {
    ViewerCommandLine result;
    result.action = ViewerCommandLine::Action::Refuse;
    result.message = std::move(message) + " (see zanola --help)";
    return result;
}

} // namespace

// The first file and the first profile win, while a repeated --screenshot or --print-pdf replaces
// the earlier value.
ViewerCommandLine parseCommandLine(std::span<const std::string> arguments,
                                   const std::function<bool(const std::string&)>& exists) {
    ViewerCommandLine result;
    bool options = true;
    bool initMarked = false; // a lone '%' marks the next token
    std::optional<std::uint32_t> pendingLine;
    bool screenshotNext = false;
    bool printPdfNext = false;
    for (const std::string& token : arguments) {
        // Awaited values are taken before any option test, so "--screenshot --help" reads "--help"
        // as the file name, which the .png check then refuses.
        if (screenshotNext) {
            screenshotNext = false;
            result.screenshot = token;
            continue;
        }
        if (printPdfNext) {
            printPdfNext = false;
            result.printPdf = token;
            continue;
        }
        if (initMarked) {
            initMarked = false;
            // A second profile is ignored, but its token is still consumed here and is not
            // mistaken for a file.
            if (!result.init)
                result.init = token;
            continue;
        }
        if (options && token == "--") {
            // From here on, tokens beginning with "--", "%" or "+" count as file names.
            options = false;
            continue;
        }
        if (options && token == "--help") {
            result.action = ViewerCommandLine::Action::Help;
            // Returns at once, so later tokens are not examined; a bad token before this one has
            // already been refused.
            return result;
        }
        if (options && token == "--version") {
            result.action = ViewerCommandLine::Action::Version;
            return result;
        }
        if (options && token == "--screenshot") {
            screenshotNext = true;
            continue;
        }
        if (options && token == "--print-pdf") {
            printPdfNext = true;
            continue;
        }
        // Must follow the known options. A single dash is not caught, so "-x" goes on as a file
        // name.
        if (options && token.starts_with("--"))
            return refuse("unknown option " + token);
        if (options && token.starts_with('%')) {
            if (token.size() == 1)
                initMarked = true;
            else if (!result.init)
                result.init = token.substr(1);
            continue;
        }
        // Skipped without checking the number: "a.c +0" is accepted, while "+0 a.c" is refused.
        if (options && token.starts_with('+') && !result.file.empty())
            continue; // a line for a second file, which is ignored as well
        if (options && token.starts_with('+')) {
            pendingLine = lineNumber(std::string_view(token).substr(1));
            if (!pendingLine)
                return refuse("a line number must be 1 to 4294967295: " + token);
            continue;
        }
        if (!result.file.empty())
            continue;
        result.file = token;
        const std::size_t colon = token.rfind(':');
        if (colon != std::string::npos && colon > 0 && allDigits(std::string_view(token).substr(colon + 1)) &&
            !exists(token)) {
            const auto line = lineNumber(std::string_view(token).substr(colon + 1));
            if (!line)
                return refuse("a line number must be 1 to 4294967295: " + token);
            result.file = token.substr(0, colon);
            result.line = *line;
        }
        if (pendingLine)
            result.line = *pendingLine;
    }
    // A flag still set after the loop means the option was the last token and got no value.
    if (screenshotNext || (!result.screenshot.empty() && !result.screenshot.ends_with(".png")))
        return refuse("--screenshot must be followed by a file name ending in .png");
    // Printing needs a file to print, which may stand anywhere among the arguments, so this can be
    // judged only after the loop.
    if (printPdfNext || (!result.printPdf.empty() && result.file.empty()))
        return refuse("--print-pdf must be followed by the PDF file to write and the FILE to print");
    if (initMarked)
        return refuse("'%' must be followed by a directory or a profile file");
    if (pendingLine && result.file.empty())
        return refuse("+LINE must be followed by a file");
    return result;
}

std::string usageText() {
    return "Usage: zanola [FILE | FILE:LINE | +LINE FILE] [%DIRECTORY/ | %PROFILE]\n"
           "Shows C and C++ source with the lines the compiler would see.\n"
           "\n"
           "  FILE              open FILE; with a viewer already running, FILE opens there\n"
           "  FILE:LINE         open FILE at LINE (when no file is named FILE:LINE itself)\n"
           "  +LINE FILE        open FILE at LINE\n"
           "  %DIRECTORY/       use DIRECTORY as the home directory (sample.txt, help)\n"
           "  %PROFILE          keep the settings in the profile file PROFILE\n"
           "  --screenshot PNG  write a picture of the viewer to PNG and end\n"
           "  --print-pdf OUT FILE  print FILE to the PDF file OUT with the profile's settings and end\n"
           "  --help            show this text\n"
           "  --version         show the version\n";
}

// The macro is joined to its neighbours by literal concatenation, so it must expand to a string
// literal.
std::string versionText() { return "zanola " ZNL_VERSION_TEXT "\n"; }

} // namespace znl
