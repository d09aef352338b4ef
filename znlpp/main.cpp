// znlpp: the viewer's preprocessing pass from the command line, for terminals, scripts and CI.
#include "document/compiler_answers.h"
#include "document/compiler_query.h"
#include "platform/core/console_ui.h"
#include "platform/core/paths.h"
#include "predefines/predefines.h"
#include "preprocess/processed_document.h"
#include "preprocess/run.h"
#include "text/result_codes.h"
#include "znlpp/command_line_predefines.h"
#include "znlpp/compile_entry.h"
#include "znlpp/diagnostics.h"
#include "znlpp/help.h"
#include "znlpp/input_file.h"
#include "znlpp/isolated_config_home.h"
#include "znlpp/options.h"
#include "znlpp/output_target.h"
#include "znlpp/questions.h"
#include "znlpp/run_setup.h"
#include "znlpp/why_output.h"
#include "znlpp/writers.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

using namespace znl;
using namespace znl::pp;

namespace {

// The values are ordered by severity, because preprocess() keeps the worst status of several files
// with std::max.
constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
constexpr const char* kStandardInputName = "<stdin>";

// For a command line that cannot be carried out: unlike fail(), it adds the usage line and gives
// status 2, which also ends a call over several files.
int usageError(const std::string& problem) {
    report(Severity::Error, problem);
    std::fprintf(stderr, "%s\n", kUsageLine);
    return kUsageError;
}

int fail(const std::string& problem) {
    report(Severity::Error, problem);
    return kFailed;
}

/// The installed compilers of one call, each asked once per language however many files use it.
class CompilerQueries {
public:
    /// The facts of `command` for C or C++; null with `problem` set when it cannot be asked.
    const CompilerFacts* facts(const std::string& command, bool cplusplus, std::string& problem) {
        // The language is part of the key, because one command can predefine different macros for
        // C and for C++.
        const auto key = std::make_pair(command, cplusplus);
        if (const auto known = asked_.find(key); known != asked_.end())
            return &known->second;
        CompilerFacts facts;
        // A failure is not stored, so the next file with the same key asks again and gets its own
        // message.
        if (!queryCompiler(command, facts, problem, cplusplus))
            return nullptr;
        // Reached only on the first successful query of a key, so these warnings appear once
        // however many files share the compiler.
        for (const LeftOutMacro& macro : facts.leftOut)
            report(Severity::Warning, "--from-compiler: " + macro.name + " left out: " + macro.reason);
        // Elements of a std::map stay where they are when others are inserted, so the pointers
        // handed out remain valid as long as this object lives.
        return &asked_.emplace(key, std::move(facts)).first->second;
    }

private:
    std::map<std::pair<std::string, bool>, CompilerFacts> asked_;
};

/// One run over `options.file`; an exit status, and when the run answered its output in `output`
/// (also after errors a compiler goes on past, whose status is a failure as a compiler's is).
int preprocessFile(Options options, CommandLineQuestions& questions, CompilerQueries& compilers, std::string& output,
                   bool& answered) {
    std::string problem;
    if (!checkInputFile(options.file, problem))
        return fail(problem);
    if (options.compileCommands && !applyCompileCommands(options, problem))
        return fail(problem);
    chooseInstalledCompiler(options);
    const CompilerFacts none;
    const CompilerFacts* compiler = &none;
    if (options.fromCompiler && !(compiler = compilers.facts(*options.fromCompiler, readsCplusplus(options), problem))) {
        // An option of the database this compiler does not know (clang's for gcc) must not stop
        // the pass: its macros without the option are nearer the truth than none.
        if (!options.fromCompilerWithoutDatabase)
            return fail("--from-compiler: " + problem);
        report(Severity::Warning, "--compile-commands: the compiler rejects the database's options: " + problem +
                                      "; asked again without them");
        if (!(compiler = compilers.facts(*options.fromCompilerWithoutDatabase, readsCplusplus(options), problem)))
            return fail("--from-compiler: " + problem);
    }

    RunSettings settings;
    switch (prepareRun(options, *compiler, settings, problem)) {
    case SetupResult::Ready: break;
    case SetupResult::Failed: return fail(problem);
    case SetupResult::UsageError: return usageError(problem);
    }
    CompilerAnswers answers(compiler->command);
    if (options.fromCompiler)
        settings.compilerAnswers = &answers;

    PROCESSED_DOCUMENT document;
    CommandLinePredefines predefines(compiler->defineString());
    // Both show their own message on failure.
    if (!document.open(options.file) || !runFull(document, settings, predefines, questions))
        return kFailed;

    const std::optional<std::string> text =
        options.whyLine ? whyOutput(options, document, settings, questions, problem) : renderOutput(options.form, document);
    if (!text && !problem.empty())
        return fail(problem);
    if (!text)
        return fail(resultMessage(kOutOfMemory, ""));
    output = withShownPaths(*text);
    answered = true;
    return document.compilerErrors().empty() ? kSucceeded : kFailed;
}

/// Everything after the command line was read; the worst exit status of the files' runs.
int preprocess(Options options) {
    std::string problem;
    if (const char* refusal = ZNLDEFCHECKCOMPATIBILITY(predefines::kLibraryVersion))
        return fail(refusal);

    TerminalUi console;
    ScopedUi installed(console);

    IsolatedConfigHome configHome;
    const std::optional<std::string> source =
        options.profile ? std::optional(fullPath(*options.profile).value_or(*options.profile)) : std::nullopt;
    if (!configHome.create(source, problem))
        return fail(problem);
    if (!checkCommandLinePaths(options, problem))
        return fail(problem);
    std::string standardInput;
    if (std::find(options.files.begin(), options.files.end(), "-") != options.files.end()) {
        standardInput = joinPath(configHome.directory(), "stdin");
        if (!copyStandardInput(standardInput, problem))
            return fail(problem);
        showPathAs(standardInput, kStandardInputName);
    }

    CommandLineQuestions questions(options.unknown, options.onError);
    CompilerQueries compilers;
    std::vector<FileOutput> outputs;
    int worst = kSucceeded;
    for (const std::string& file : options.files) {
        Options one = options;
        one.standardInput = file == "-";
        one.file = one.standardInput ? standardInput : file;
        std::string text;
        bool answered = false;
        const int status = preprocessFile(one, questions, compilers, text, answered);
        if (status == kUsageError)
            return status;
        worst = std::max(worst, status);
        if (answered)
            outputs.push_back({one.standardInput ? kStandardInputName : file, std::move(text)});
    }
    questions.reportGuessedConditions();

    // The file of -o is replaced only by the output of a call whose every run succeeded.
    if (outputs.empty() || (options.outputFile && worst != kSucceeded))
        return worst;
    const bool json = options.form == OutputForm::Json && !options.whyLine;
    if (!deliverOutput(options.outputFile, joinedOutputs(outputs, options.files.size() > 1, json), problem))
        return fail(problem);
    return worst;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string problem;
    if (!parseOptions(argc, argv, options, problem))
        return usageError(problem);
    // Help and version are answered before any temporary directory is created. parseOptions() may
    // have returned without an input file in these cases.
    if (options.help) {
        std::fputs(kHelpText, stdout);
        return kSucceeded;
    }
    if (options.version) {
        // The high part is printed in decimal and the low byte as two hex digits: 0x0123 gives
        // 1.23.
        std::printf("znlpp (Zanola) %u.%02x\n", predefines::kLibraryVersion >> 8, predefines::kLibraryVersion & 0xFF);
        return kSucceeded;
    }
    return preprocess(options);
}
