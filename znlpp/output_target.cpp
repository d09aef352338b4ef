// Delivering the output: one write to standard output, or a temporary file renamed over the target;
// the outputs of several files joined so that each stays apart.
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

std::string joinedOutputs(const std::vector<FileOutput>& outputs, bool several, bool json) {
    if (!several)
        return outputs.empty() ? std::string() : outputs.front().text;
    std::string joined = json ? "[\n" : "";
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (json) {
            joined += outputs[i].text;
            if (i + 1 < outputs.size())
                joined.insert(joined.size() - 1, ",");
        } else {
            joined += (i ? "\n==> " : "==> ") + outputs[i].name + " <==\n" + outputs[i].text;
        }
    }
    return json ? joined + "]\n" : joined;
}

} // namespace znl::pp
