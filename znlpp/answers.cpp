// Mapping the question policies of the command line onto box answers.
#include "znlpp/answers.h"

namespace znl::pp {

// Builds a callback that answers boxes by their buttons. It holds copies of both policies, so it
// stays usable after this call. A three-way question depends on `unknown` alone and a two-way one
// on `onError` alone.
ConsoleUi::Answerer answererFor(UnknownPolicy unknown, ErrorPolicy onError) {
    return [unknown, onError](const MessageBoxRequest& request) {
        switch (request.buttons) {
        case BoxButtons::YesNoCancel:
            switch (unknown) {
            case UnknownPolicy::True: return BoxAnswer::Yes;
            case UnknownPolicy::False: return BoxAnswer::No;
            case UnknownPolicy::Abort: return BoxAnswer::Cancel;
            }
            // Reached only by a value outside the enumerators, and then it cancels.
            return BoxAnswer::Cancel;
        case BoxButtons::YesNo: return onError == ErrorPolicy::Continue ? BoxAnswer::Yes : BoxAnswer::No;
        case BoxButtons::Ok:
        case BoxButtons::OkCancel: break;
        }
        return ConsoleUi::defaultAnswer(request);
    };
}

} // namespace znl::pp
