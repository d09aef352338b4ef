// Helpers of the headless grep tests: the regex library bound as the engine binds it, sessions run
// to their end, and result lines as (text, item value) pairs.
#pragma once

#include "grep/regex_functions.h"
#include "grep/search.h"
#include "grep/session.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace znl::testing {

/// libZNLRE from the build's library directory, loaded once for the test program.
inline const grep::RegexFunctions& regexFunctions() {
    static grep::RegexLibrary library;
    if (!library.loaded()) {
        const char* message = library.load(ZNL_REGEX_LIBRARY);
        EXPECT_EQ(message, nullptr) << message;
    }
    return library.functions();
}

using ResultLines = std::vector<std::pair<std::string, std::ptrdiff_t>>;

inline ResultLines linesOf(const grep::ResultList& results, std::size_t from = 0) {
    ResultLines lines;
    for (std::size_t i = from; i < results.size(); ++i)
        lines.emplace_back(results[i].text, results[i].item);
    return lines;
}

/// Gives time slices until the search stops; the number of slices taken.
inline int runToEnd(grep::Session& session, int limit = 100000) {
    int slices = 0;
    while (session.walk.working && slices < limit) {
        grep::timeSlice(session);
        ++slices;
    }
    EXPECT_FALSE(session.walk.working) << "the search did not end within " << limit << " slices";
    return slices;
}

inline bool isDoneLine(const std::string& text) {
    return text.rfind("... done! (Time taken: ", 0) == 0 && text.size() > 4 && text.substr(text.size() - 3) == " s)";
}

} // namespace znl::testing
