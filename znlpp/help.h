// The texts with which znlpp explains itself: the full help and the one-line usage.
#pragma once

namespace znl::pp {

/// The one line printed after a usage error.
inline constexpr const char* kUsageLine = "usage: znlpp [options] FILE...   (znlpp --help lists the options)";

/// What `znlpp --help` prints: every option, the output forms and the exit status.
extern const char* const kHelpText;

} // namespace znl::pp
