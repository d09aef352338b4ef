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
#include "znlpp/options.h"
#include "znlpp/output_target.h"
#include "znlpp/isolated_config_home.h"
#include "znlpp/questions.h"
#include "znlpp/run_setup.h"
#include "znlpp/why_output.h"
#include "znlpp/writers.h"

#include <cstdio>
#include <string>

using namespace znl;
using namespace znl::pp;

namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

int usageError(const std::string& problem) {
    report(Severity::Error, problem);
    std::fprintf(stderr, "%s\n", kUsageLine);
    return kUsageError;
}

int fail(const std::string& problem) {
    report(Severity::Error, problem);
    return kFailed;
}

/// Everything after the command line was read; an exit status.
int preprocess(Options options) {
    std::string problem;
    if (const char* refusal = ZNLDEFCHECKCOMPATIBILITY(predefines::kLibraryVersion))
        return fail(refusal);
    if (!checkInputFile(options.file, problem))
        return fail(problem);

    if (options.compileCommands && !applyCompileCommands(options, problem))
        return fail(problem);
    CompilerFacts compiler;
    if (options.fromCompiler && !queryCompiler(*options.fromCompiler, compiler, problem, readsCplusplus(options)))
        return fail("--from-compiler: " + problem);
    for (const LeftOutMacro& macro : compiler.leftOut)
        report(Severity::Warning, "--from-compiler: " + macro.name + " left out: " + macro.reason);

    TerminalUi console(loadAnswererFor(options.onError));
    ScopedUi installed(console);

    IsolatedConfigHome configHome;
    const std::optional<std::string> source =
        options.profile ? std::optional(fullPath(*options.profile).value_or(*options.profile)) : std::nullopt;
    if (!configHome.create(source, problem))
        return fail(problem);
    RunSettings settings;
    switch (prepareRun(options, compiler, settings, problem)) {
    case SetupResult::Ready: break;
    case SetupResult::Failed: return fail(problem);
    case SetupResult::UsageError:
        return usageError(problem);
    }

    CompilerAnswers answers(compiler.command);
    if (options.fromCompiler)
        settings.compilerAnswers = &answers;

    PROCESSED_DOCUMENT document;
    CommandLinePredefines predefines(compiler.defineString());
    CommandLineQuestions questions(options.unknown, options.onError);
    // Both show their own message on failure.
    const bool ran = document.open(options.file) && runFull(document, settings, predefines, questions);
    questions.reportGuessedConditions();
    if (!ran)
        return kFailed;

    const std::optional<std::string> output =
        options.whyLine ? whyOutput(options, document, settings, questions, problem) : renderOutput(options.form, document);
    if (!output && !problem.empty())
        return fail(problem);
    if (!output)
        return fail(resultMessage(kOutOfMemory, ""));
    if (!deliverOutput(options.outputFile, *output, problem))
        return fail(problem);
    return kSucceeded;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string problem;
    if (!parseOptions(argc, argv, options, problem)) {
        return usageError(problem);
    }
    if (options.help) {
        std::fputs(kHelpText, stdout);
        return kSucceeded;
    }
    if (options.version) {
        std::printf("znlpp (Zanola) %u.%02x\n", predefines::kLibraryVersion >> 8, predefines::kLibraryVersion & 0xFF);
        return kSucceeded;
    }
    return preprocess(options);
}
