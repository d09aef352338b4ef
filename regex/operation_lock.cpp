// Opening and closing the operation lock that every operation of the library runs inside.
#include "regex/operation_lock.h"

namespace znl::regex {

constinit thread_local OperationLock theOperationLock __attribute__((tls_model("initial-exec")));

void report(const char* message, const char* position) {
    if (REGULAR_EXPRESSION* target = operationLock().current) {
        target->errorMessage = message;
        target->errorPosition = position;
    }
}

} // namespace znl::regex

namespace znl {

int REGULAR_EXPRESSION::setup(SETUP_KIND kind) {
    if (kind != SETUP_DONE)
        return regex::openOperation(*this, kind);
    regex::closeOperation(*this);
    return 1;
}

} // namespace znl
