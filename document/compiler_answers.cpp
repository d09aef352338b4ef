// Asking the compiler about one name through a two-line file, and keeping the answer.
#include "document/compiler_answers.h"

#include "document/compiler_cache.h"
#include "platform/core/program_output.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace znl {

namespace {

// operatorName() indexes this table with the numeric value of a HasQuestion, so the order here
// must match that enumeration; a swapped pair would ask the compiler about the wrong operator.
constexpr const char* kOperators[] = {"__has_attribute", "__has_cpp_attribute", "__has_c_attribute",
                                      "__has_builtin",   "__has_feature",       "__has_extension"};

const char* operatorName(HasQuestion question) { return kOperators[static_cast<int>(question)]; }

/// A name as it may stand between the parentheses: letters, digits, `_` and `::`.
bool plainName(std::string_view name) {
    // The name is pasted into the source that ask() writes, so a ')' or a line break in it would
    // change what is being asked.
    for (const char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':'))
            return false;
    return !name.empty();
}

} // namespace

CompilerAnswers::CompilerAnswers(std::vector<std::string> words)
    : words_(std::move(words)), identity_(compilerIdentity(words_)) {}

std::intmax_t CompilerAnswers::has(HasQuestion question, std::string_view name) {
    // The name is checked first, so an unusable one costs no compiler run; an operator the
    // compiler lacks gives 0 without a question about the name.
    if (!plainName(name) || !offers(question))
        return 0;
    return ask(std::string(operatorName(question)) + "(" + std::string(name) + ")", false);
}

bool CompilerAnswers::offers(HasQuestion question) const {
    return ask(std::string("defined(") + operatorName(question) + ")", true) != 0;
}

std::intmax_t CompilerAnswers::ask(const std::string& text, bool asCondition) const {
    // The prefix keeps a condition and an expression with the same text apart, both in known_ and
    // in the identity on disk.
    const std::string key = (asCondition ? "#if " : "") + text;
    if (const auto known = known_.find(key); known != known_.end())
        return known->second;
    std::intmax_t answer = 0;
    const std::string identity = identity_ ? *identity_ + "\n" + key : std::string();
    if (auto kept = identity_ ? cachedCompilerOutput(identity) : std::nullopt) {
        answer = std::strtoll(kept->standardOutput.c_str(), nullptr, 10);
    } else {
        std::string path = (std::filesystem::temp_directory_path() / "zanola-question-XXXXXX.c").string();
        // The 2 is the length of ".c", which must stay behind the replaced X's; path then holds
        // the name of the created file.
        const int fd = ::mkstemps(path.data(), 2);
        if (fd < 0)
            return 0;
        const std::string source = asCondition ? "#if " + text + "\n1\n#else\n0\n#endif\n" : text + "\n";
        const bool written = ::write(fd, source.data(), source.size()) == static_cast<ssize_t>(source.size());
        ::close(fd);
        std::vector<std::string> command = words_;
        // -P leaves out line markers, so the output starts with the number that strtoll reads.
        for (const char* word : {"-E", "-P"})
            command.emplace_back(word);
        command.push_back(path);
        ProgramOutput output;
        std::string problem;
        const bool ran = written && runProgram(command, output, problem, std::chrono::seconds(10)) && output.exitStatus == 0;
        ::unlink(path.c_str());
        // A name the compiler does not know as an operator stays as written, which reads as 0.
        answer = ran ? std::strtoll(output.standardOutput.c_str(), nullptr, 10) : 0;
        // A failed run is not written to disk, so a later run asks again, while known_ holds its 0
        // for the life of this object.
        if (ran && identity_)
            keepCompilerOutput(identity, ProgramOutput{std::to_string(answer), "", 0});
    }
    known_[key] = answer;
    return answer;
}

} // namespace znl
