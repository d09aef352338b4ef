// "preprocessdialog": the Preprocess dialog, which confirms the options before a run starts.
#pragma once

#include "settings/preprocess_options.h"

class QWidget;

namespace znl {

/// Shows the modal dialog over `owner`; OK hands the three flags back in `options`, Cancel
/// leaves them. True for OK.
bool runPreprocess(QWidget* owner, PreprocessOptions& options);

} // namespace znl
