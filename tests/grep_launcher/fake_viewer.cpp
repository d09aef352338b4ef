// A stand-in for the viewer: it listens for open-file requests a moment after it starts, as a
// viewer does once its window exists, appends each to the file named by ZNL_FAKE_VIEWER_LOG as
// "line path" and ends after the first.
#include "platform/core/open_file_request.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <thread>

int main() {
    const char* log = std::getenv("ZNL_FAKE_VIEWER_LOG");
    if (!log)
        return 2;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    znl::OpenFileServer server;
    std::string problem;
    if (server.listen(problem) != znl::ListenResult::Listening) {
        std::fprintf(stderr, "fake viewer: %s\n", problem.c_str());
        return 1;
    }
    for (;;) {
        pollfd entry{server.fd(), POLLIN, 0};
        ::poll(&entry, 1, -1);
        const auto served = server.serveOne([log](const znl::OpenFileRequest& request) {
            if (std::FILE* out = std::fopen(log, "a")) {
                std::fprintf(out, "%u %s\n", request.line, request.path.c_str());
                std::fclose(out);
            }
            return true;
        });
        if (served == znl::ServeResult::Handled)
            return 0;
    }
}
