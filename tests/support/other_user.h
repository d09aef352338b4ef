// Running part of a test as the user nobody: checks of access rights mean nothing to root, who may
// read and write anything, so a test run as root checks them in a child that is another user.
#pragma once

#include <functional>
#include <pwd.h>
#include <sys/types.h>

namespace znl::testing {

/// The user nobody, or null when the system has none.
const passwd* nobodyUser();

/// A child process that runs `body` as `user` and ends with its result; the test goes on meanwhile
/// (to serve the child, say) and asks for the result when it needs it.
class ChildAs {
public:
    ChildAs(const passwd& user, const std::function<int()>& body);
    ~ChildAs();
    ChildAs(const ChildAs&) = delete;
    ChildAs& operator=(const ChildAs&) = delete;

    /// Waits for the child: `body`'s result, or -1 when the child could not be started, could not
    /// become the user or did not end normally.
    int exitStatus();

private:
    pid_t child_;
    int status_ = -1;
};

} // namespace znl::testing
