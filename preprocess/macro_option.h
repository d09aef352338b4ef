// A `-D` or `-U` of a compiler's command line, as a run enters it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znl {

/// A `-D` or `-U` of a command, in the order written: the later of two on one name wins.
struct MacroOption {
    bool define = true;
    /// `NAME`, `NAME=tokens`, `F(x)=tokens` or `F(x)` for `-D`; the name for `-U`.
    std::string text;
};

/// The parts of a `-D` as gcc reads it: `NAME` is `NAME=1`, `F(x)` is `F(x)=1`, a `(` directly
/// after the name opens the parameter list, and the body is every byte after the `=`.
struct DefineOption {
    std::string_view name;
    /// None for an object-like macro; `()` is an empty list. `...` and GNU's `name...` may end it.
    std::optional<std::vector<std::string_view>> parameters;
    std::string_view body;
};

/// The parts of `text`, or none when the name is not an identifier or the parameter list is not
/// one (an unclosed `(`, a parameter that is not a name, anything but `=` after the `)`).
std::optional<DefineOption> readDefineOption(std::string_view text);

} // namespace znl
