// The viewer's command line on POSIX: each program argument is one token.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace znl {

struct ViewerCommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    /// The first file argument, or "" for none; later ones are ignored.
    std::string file;
    /// The text line to show, 0 for none (from "FILE:LINE" or "+LINE FILE").
    std::uint32_t line = 0;
    /// The first argument marked with '%': a directory (ending in '/') or a profile file.
    std::optional<std::string> init;
    /// "--screenshot PNG": write a picture of the started viewer to PNG and end.
    std::string screenshot;
    /// "--print-pdf OUT FILE": print FILE to the PDF file OUT without a window and end.
    std::string printPdf;
    /// Why the command line was refused, for `Refuse`.
    std::string message;
};

/// Cuts `arguments` (without the program name) into the file argument and the init argument.
///
/// A token beginning with '%' marks the init argument: the rest of the token, or the next token
/// when the '%' stands alone ("% conf.znl"). "+LINE FILE" opens FILE at LINE, as editors do, and
/// "FILE:LINE" does the same when no file of that whole name exists (`exists` answers that).
/// "--help" and "--version" ask for those texts, "--screenshot PNG" for a picture, "--print-pdf OUT"
/// for FILE printed to OUT (a FILE is then required); "--" ends the options; any other token
/// starting with "--", and a line outside 1..4294967295, refuse the command line with a message.
ViewerCommandLine parseCommandLine(std::span<const std::string> arguments,
                                   const std::function<bool(const std::string&)>& exists);

/// The text of "--help".
std::string usageText();
/// The text of "--version".
std::string versionText();

} // namespace znl
