// Delivering the output: one write to standard output, or a temporary file renamed over the target.
#include "znlpp/output_target.h"

#include "platform/core/atomic_file.h"
#include "text/result_codes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace znl::pp {

bool deliverOutput(const std::optional<std::string>& path, const std::string& text, std::string& problem) {
    if (!path) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
            problem = std::string("cannot write the output: ") + std::strerror(errno);
            return false;
        }
        return true;
    }
    AtomicFileWriter writer(*path);
    bool written = writer.begin();
    if (written) {
        writer.write(text);
        written = writer.commit();
    }
    if (!written)
        problem = resultMessage(kCannotWrite, *path);
    return written;
}

} // namespace znl::pp
