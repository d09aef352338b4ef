/*
 * Forks a child that switches to another user's ids, runs a callback there and passes its int back
 * as the exit code, which the parent collects with waitpid.
 */
#include "tests/support/other_user.h"

#include <sys/wait.h>
#include <unistd.h>

namespace znl::testing {

namespace {
constexpr int kCouldNotBecomeUser = 255;
}

const passwd* nobodyUser() { return ::getpwnam("nobody"); }

ChildAs::ChildAs(const passwd& user, const std::function<int()>& body) : child_(::fork()) {
    if (child_ == 0) {
        // The group goes first: once the user id is given up, the right to change the group is
        // gone too.
        if (::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0)
            ::_exit(kCouldNotBecomeUser);
        ::_exit(body());
    }
}

ChildAs::~ChildAs() { exitStatus(); }

int ChildAs::exitStatus() {
    if (child_ <= 0)
        return status_;
    int status = 0;
    if (::waitpid(child_, &status, 0) == child_ && WIFEXITED(status) && WEXITSTATUS(status) != kCouldNotBecomeUser)
        status_ = WEXITSTATUS(status);
    // Marks the child as reaped, so later calls, the destructor's included, return the stored
    // status without waiting again.
    child_ = 0;
    return status_;
}

} // namespace znl::testing
