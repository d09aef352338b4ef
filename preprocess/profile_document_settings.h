// The settings of the viewer's documents as the profile keeps them.
#pragma once

#include "text/document_settings.h"

namespace znl {

/// The tab size and the recent-file list of the profile in use.
DocumentSettings& profileDocumentSettings();

} // namespace znl
