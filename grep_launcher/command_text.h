// The launcher's argument vector as the one command-line text that the grep engine reads.
#pragma once

#include <string>
#include <vector>

namespace znl::launcher {

/// Joins the arguments with blanks so that the engine reads each as the word it was: the pattern
/// and the directory of "-d" are put in double quotes (with '"' and '\' escaped) when they hold
/// white space, are empty or begin with a quote; "--" ends the options, so that a pattern may
/// begin with '-'. Options and masks pass as they are: a mask cannot hold a blank.
std::string grepCommandText(const std::vector<std::string>& arguments);

} // namespace znl::launcher
