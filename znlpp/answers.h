// The answers znlpp gives to the questions of a run, from its --unknown and --on-error policies.
#pragma once

#include "platform/core/console_ui.h"
#include "znlpp/options.h"

namespace znl::pp {

/// Yes/No/Cancel is the evaluation question ("Don't know how to do evaluation."): Yes takes the
/// expression as true, No as false, Cancel aborts. Yes/No questions all offer to ignore an error
/// and go on. Every other box has only the one answer its buttons allow by default.
ConsoleUi::Answerer answererFor(UnknownPolicy unknown, ErrorPolicy onError);

} // namespace znl::pp
