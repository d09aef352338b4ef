// "optionsdialog": the Options dialog, a list of named options, each a yes/no or a number.
#pragma once

#include "settings/profile.h"

class QWidget;

namespace znl {

/// The message that refuses a number outside its option's range, with the option's name.
inline constexpr const char* kOptionRangeText = "%s must be between %d and %d.";

/// Shows the modal dialog over `owner`. OK writes every option to `profile`, changed or not;
/// Cancel writes nothing. True for OK.
bool runOptions(QWidget* owner, Profile& profile);

} // namespace znl
