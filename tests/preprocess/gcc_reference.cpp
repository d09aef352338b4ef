// Running gcc for the reference answers of the tests.
#include "tests/preprocess/gcc_reference.h"

#include "platform/core/program_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace znl::testing {

bool GccAnswer::printed(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool gccAvailable() {
    ProgramOutput output;
    std::string problem;
    return runProgram({"gcc", "--version"}, output, problem) && output.exitStatus == 0;
}

GccAnswer runGcc(const std::string& path, bool cplusplus, const std::vector<std::string>& extraArguments) {
    std::vector<std::string> words = {"gcc", "-E", "-P", "-undef", "-x", cplusplus ? "c++" : "c",
                                      cplusplus ? "-std=c++20" : "-std=gnu17"};
    words.insert(words.end(), extraArguments.begin(), extraArguments.end());
    words.push_back(path);
    ProgramOutput output;
    std::string problem;
    GccAnswer answer;
    if (!runProgram(words, output, problem)) {
        ADD_FAILURE() << "gcc could not be run: " << problem;
        return answer;
    }
    answer.messages = output.standardError;
    std::istringstream lines(output.standardOutput);
    for (std::string line; std::getline(lines, line);) {
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos)
            answer.lines.push_back(line.substr(first, line.find_last_not_of(" \t") + 1 - first));
    }
    // "PATH:LINE:COLUMN: error: ..." (also "fatal error"). An error on a token that a macro made is
    // reported at the macro's definition, followed by "in expansion of macro" notes that lead to
    // the line where the expansion began; that line had the error too.
    std::istringstream messages(output.standardError);
    const std::string prefix = path + ":";
    bool afterError = false;
    for (std::string line; std::getline(messages, line);) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        const bool error = line.find(" error: ") != std::string::npos;
        const bool expansionNote = line.find(" note: in expansion of macro") != std::string::npos;
        if (error || (afterError && expansionNote))
            answer.errorLines.insert(static_cast<unsigned>(std::stoul(line.substr(prefix.size()))));
        if (error || line.find(" warning: ") != std::string::npos)
            afterError = error;
    }
    return answer;
}

} // namespace znl::testing
