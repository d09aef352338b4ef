// An isolated configuration home for znlpp, so that a run never reads or writes the user's settings files.
#pragma once

#include <optional>
#include <string>

namespace znl::pp {

/// A fresh temporary directory made the configuration directory of the process, so that the
/// default profile the run reads, the system profile and everything the libraries keep there are
/// files of znlpp's own: nothing of the user's is written. The directory and everything in it go
/// when the object is destroyed.
class IsolatedConfigHome {
public:
    IsolatedConfigHome() = default;
    ~IsolatedConfigHome();
    IsolatedConfigHome(const IsolatedConfigHome&) = delete;
    IsolatedConfigHome& operator=(const IsolatedConfigHome&) = delete;

    /// Creates the directory and, when `source` is given, the default profile in it as a
    /// byte-for-byte copy of `source` (which is only read). Precondition: the process has not
    /// switched to another profile file. False with `problem` set on failure.
    bool create(const std::optional<std::string>& source, std::string& problem);

    /// The directory, a place for znlpp's other files of the call (the copy of standard input).
    const std::string& directory() const { return directory_; }

private:
    std::string directory_;
};

} // namespace znl::pp
