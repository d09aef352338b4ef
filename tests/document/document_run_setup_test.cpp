// The viewer's runs with an installed compiler and a compilation database: the entry's options in
// their order, the header that borrows its includer's entry, compilers that fail, and line states
// that agree with gcc's on glibc's headers.
#include "document/document_run_setup.h"
#include "platform/core/program_output.h"
#include "preprocess/run.h"
#include "settings/profile.h"
#include "tests/preprocess/run_fixture.h"

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

namespace znl {
namespace {

using testing::joinLines;
using testing::lineStates;

// Runs small sources through DocumentRunSetup and runFull and compares the state of each line with
// what the compiler's macros, its search list and a compilation database call for. In most tests
// the compiler is a shell script that gives a fixed answer and appends its words to the file args,
// so both the outcome and the command can be checked. A derived fixture adds a project tree with a
// database, and the last test compares with the real gcc. Since args only grows, tests that run
// the script repeatedly and read the first words remove the file before each run.
class DocumentRunSetupTest : public ::testing::Test {
protected:
    /// `compiler` answers as gcc does, from a file of macros and a system directory, and writes
    /// the words it was started with to `args`.
    DocumentRunSetupTest() {
        // The members are constructed before this body runs, so configHome is already in force and
        // these settings go to the test's own profile.
        Profile& settings = profile();
        EXPECT_TRUE(settings.setProcessIncludedFiles(true));
        EXPECT_TRUE(settings.setProcessSystemIncludedFiles(true));
        EXPECT_TRUE(settings.setProcessBackgroundInitially(false));
        dir.write("sys/present.h", "#define PRESENT 1\n");
        // Words containing -dM get the macro on standard output and the search list on standard
        // error; any other call is answered with 1.
        compiler = script("bin/gcc-12",
                          "echo \"$@\" >> '" + dir.file("args") + "'\n"
                          "case \"$*\" in\n"
                          "*-dM*) echo '#define __FAKE__ 1'\n"
                          "  echo '#include <...> search starts here:' >&2\n"
                          "  echo ' " + dir.file("sys") + "' >&2\n"
                          "  echo 'End of search list.' >&2 ;;\n"
                          "*) echo 1 ;;\n"
                          "esac\n");
    }

    /// An executable shell script in the tree.
    std::string script(const std::string& name, const std::string& body) {
        // The mode is set after writing because these files are started as programs. The path
        // returned goes into settings and databases.
        const std::string path = dir.write(name, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    }

    /// Runs the file as the viewer does: its line states, or "not run" when the setup refused.
    std::string run(const std::string& path) {
        // Document and setup are new on each call, so only what lives outside them, such as the
        // profile and the files in the cache directory, carries over from one run to the next.
        testing::RecordingDocument document;
        EXPECT_TRUE(document.openFile(path));
        DocumentRunSetup setup;
        // prepare comes before settings() and predefines() are used; when it refuses, nothing is
        // run and the caller gets a text no line states can equal.
        if (!setup.prepare(document))
            return "not run";
        EXPECT_TRUE(runFull(document, setup.settings(), setup.predefines()));
        // One character a line: 'I' for a line that takes part, '.' for a conditional or a skipped
        // line. "#if 1", "yes", "#endif" gives ".I.".
        return lineStates(*document.sourceFile());
    }

    // Declared first because configHome, cacheHome and the scripts take their paths from it;
    // members are constructed in this order and destroyed in reverse.
    testing::TempDir dir;
    testing::ScopedConfigHome configHome{dir.file("config")};
    testing::ScopedEnvironmentVariable cacheHome{"XDG_CACHE_HOME", dir.file("cache")};
    testing::ScriptedUi ui;
    std::string compiler;
};

using FakeCompilerRuns = DocumentRunSetupTest;

// Adds a project whose database lies in proj/build, whose commands work in proj/out and whose
// sources are in proj/src, so a path resolved from the wrong one of the three finds nothing. The
// base constructor has already made the compiler script when this one names it in the profile.
class CompilationDatabaseRuns : public DocumentRunSetupTest {
protected:
    CompilationDatabaseRuns() {
        EXPECT_TRUE(profile().setInstalledCompiler(compiler));
        // A compiler of the tree: it must never run, whatever the database says; the installed
        // one is asked in its place.
        const std::string treeCompiler = script("proj/tools/cc", "touch '" + dir.file("ran") + "'\n");
        // The order decides the outcome: A is defined and then undefined, B undefined and then 2,
        // C 3 and then undefined. Handling all -D words before or after all -U words would give a
        // different set of macros.
        const std::string options = "\"" + treeCompiler + "\", \"-m32\", \"-DA\", \"-UA\", \"-UB\", \"-DB=2\", \"-DC=3\", \"-UC\", ";
        // Relative: the directory from the database's, the rest from the directory.
        dir.write("proj/build/compile_commands.json",
                  "[{\"directory\": \"../out\", \"file\": \"../src/main.c\", \"arguments\": [" + options +
                      "\"-Iinclude\", \"-include\", \"../src/forced.h\", \"-c\", \"../src/main.c\"]},\n"
                      " {\"directory\": \"../out\", \"file\": \"../src/plain.c\", \"command\": \"cc -DB=2 -c ../src/plain.c\"}]\n");
        // Reached only by "-Iinclude" taken from the entry's directory: proj/build/../out/include.
        dir.write("proj/out/include/config.h", "#define CONFIG 1\n");
        // No source names this header, so FORCED can come only from the entry's -include.
        dir.write("proj/src/forced.h", "#define FORCED 1\n");
        // Has no entry of its own; its condition needs B and C as a database entry sets them.
        dir.write("proj/src/util.h", joinLines({"#define UTIL 1", "#if B == 2 && !defined(C)", "header", "#endif"}));
        // The condition joins every effect of the entry, so one that is missing turns "yes" off:
        // the macro order, CONFIG by way of -I, UTIL from the header beside the source and FORCED
        // from -include.
        main = dir.write("proj/src/main.c",
                         joinLines({"#include <config.h>", "#include \"util.h\"",
                                    "#if !defined(A) && B == 2 && !defined(C) && CONFIG && UTIL && FORCED", "yes", "#endif"}));
        // Its entry uses the "command" form, a single string, where main.c's has a list of
        // arguments.
        plain = dir.write("proj/src/plain.c", joinLines({"#if B == 2", "yes", "#endif"}));
    }
    std::string main, plain;
};

TEST_F(CompilationDatabaseRuns, TheEntryGivesMacrosInOrderAndItsDirectories) {
    EXPECT_EQ(run(main), "II.I.");
    EXPECT_EQ(run(plain), ".I.");
    // The tree's compiler is named once, with the one asked in its place.
    ASSERT_EQ(ui.shownTexts().size(), 1u);
    EXPECT_NE(ui.shownTexts()[0].find("proj/tools/cc' is not started"), std::string::npos) << ui.shownTexts()[0];
    EXPECT_NE(ui.shownTexts()[0].find("'" + compiler + "' is asked in its place."), std::string::npos);
    // The tree's script would have created this file, so its absence shows that it was not
    // started.
    EXPECT_EQ(testing::TempDir::read(dir.file("ran")), "<missing>");
    // Of the entry's options only -m32 stands before -dM; the -D, -U, -I and -include words are
    // not among the words in front of it.
    EXPECT_EQ(testing::TempDir::read(dir.file("args")).substr(0, 14), "-m32 -dM -E -v");
}

TEST_F(CompilationDatabaseRuns, AHeaderWithoutAnEntryTakesThatOfItsIncluder) {
    // Without a borrowed entry B would be undefined, which counts as 0 in #if, and "header" would
    // be skipped.
    EXPECT_EQ(run(dir.file("proj/src/util.h")), "I.I.");
}

TEST_F(CompilationDatabaseRuns, UseCompileCommandsOffLeavesTheDatabaseOut) {
    ASSERT_TRUE(profile().setUseCompileCommands(false));
    // B is undefined without the database, so the condition fails, but the file is still run: the
    // result is "..." and not "not run".
    EXPECT_EQ(run(plain), "...");
}

// Read once and kept, the database is read again when it is written.
TEST_F(CompilationDatabaseRuns, ADatabaseThatCannotBeReadIsNotedAndLeftOut) {
    // The sound database has to work first; otherwise the "..." below would not show that the
    // rewritten file was noticed.
    EXPECT_EQ(run(plain), ".I.");
    // The text breaks off inside an object, so it is not valid JSON.
    dir.write("proj/build/compile_commands.json", "[{\"directory\": ");
    EXPECT_EQ(run(plain), "...");
    ASSERT_EQ(ui.shownTexts().size(), 1u);
    EXPECT_NE(ui.shownTexts()[0].find("compile_commands.json"), std::string::npos) << ui.shownTexts()[0];
    EXPECT_NE(ui.shownTexts()[0].find("The compilation database is not used."), std::string::npos);
}

TEST_F(FakeCompilerRuns, ItsMacrosSearchListAndAnswersInFullMode) {
    ASSERT_TRUE(profile().setInstalledCompiler(compiler));
    // Each part of the condition has its own source: __FAKE__ from the -dM answer, PRESENT from
    // the header in the listed directory, __has_attribute from the compiler, and TWICE(2) from the
    // file itself, (2) * 2 = 4.
    const std::string source = joinLines({"#include <present.h>", "#define TWICE(x) ((x) * 2)",
                                          "#if __FAKE__ && PRESENT && __has_attribute(nonnull) && TWICE(2) == 4",
                                          "yes", "#endif"});
    EXPECT_EQ(run(dir.write("src/main.c", source)), "II.I.");
    // No database is in play, so no option comes before the query's own words.
    EXPECT_EQ(testing::TempDir::read(dir.file("args")).substr(0, 10), "-dM -E -v ");
    // A C++ file asks about C++.
    std::filesystem::remove(dir.file("args"));
    EXPECT_EQ(run(dir.write("src/main.cpp", source)), "II.I.");
    EXPECT_EQ(testing::TempDir::read(dir.file("args")).substr(0, 17), "-x c++ -dM -E -v ");
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(ui.shownTexts().empty()) << ui.shownTexts().front();
}

// The database's compiler runs when PATH finds it under its name; one of the tree does not.
TEST_F(FakeCompilerRuns, AnEntrysCompilerIsAskedOnlyWhenPathFindsIt) {
    // The script's directory goes in front, so the name gcc-12 leads to this script even if the
    // machine has a gcc-12 of its own.
    testing::ScopedEnvironmentVariable path("PATH", dir.file("bin") + ":" + std::getenv("PATH"));
    const std::string source = dir.write("src/a.c", "#ifdef __FAKE__\nyes\n#endif\n");
    // Both files are called gcc-12, but PATH finds only the first; sharing the name is not enough
    // for the one beside the source.
    for (const std::string& entryCompiler : {compiler, script("src/gcc-12", "exit 1\n")}) {
        dir.write("src/compile_commands.json", "[{\"directory\": \".\", \"file\": \"a.c\", \"arguments\": [\"" +
                                                   entryCompiler + "\", \"-std=c17\", \"a.c\"]}]");
        std::filesystem::remove(dir.file("args"));
        const bool asked = entryCompiler == compiler;
        // No installed compiler is set, so the refused one leaves __FAKE__ undefined and the run
        // goes on without it.
        EXPECT_EQ(run(source), asked ? ".I." : "...") << entryCompiler;
        if (asked) {
            EXPECT_EQ(testing::TempDir::read(dir.file("args")).substr(0, 18), "-std=c17 -dM -E -v");
        }
    }
}

// A database is outside input: only options that change the compiler's macros or include
// directories reach it; every other word that could matter is named in one note, and none of those
// that make a compiler load code (a plugin, specs, another cc1, a wrapper, an options file) is passed.
TEST_F(FakeCompilerRuns, OnlyTheAllowListOfADatabasesWordsReachesTheCompiler) {
    testing::ScopedEnvironmentVariable path("PATH", dir.file("bin") + ":" + std::getenv("PATH"));
    struct Case {
        std::vector<std::string> words;
        const char* reaches; ///< what the compiler is started with before "-dM", or "" for nothing
        const char* named;   ///< what the note names, or null for no note
    };
    // Three groups: words passed on as they stand, words that cannot matter here and are dropped
    // silently, and words dropped with a note. An option whose value is a word of its own is named
    // together with it, as in '-B ./evil'. The -O1 beside a plugin still gets through, so a
    // refused word does not take its neighbours along.
    const Case cases[] = {
        {{"-std=gnu17", "-O2", "-pthread", "-m32", "-march=x86-64-v2", "-mno-sse4"},
         "-std=gnu17 -O2 -pthread -m32 -march=x86-64-v2 -mno-sse4", nullptr},
        {{"-fPIC", "-fno-exceptions", "-fsanitize=address,undefined", "-funsigned-char"},
         "-fPIC -fno-exceptions -fsanitize=address,undefined -funsigned-char", nullptr},
        {{"--sysroot=/opt/sys", "-target", "aarch64-linux-gnu", "--target=x86_64-linux-gnu"},
         "--sysroot=/opt/sys -target aarch64-linux-gnu --target=x86_64-linux-gnu", nullptr},
        {{"-Wall", "-Werror", "-g3", "-c", "-o", "a.o", "-MD", "-MF", "a.d", "-fvisibility=hidden", "a.c"}, "", nullptr},
        {{"-fplugin=./evil.so", "-O1"}, "-O1", "'-fplugin=./evil.so'"},
        {{"-fpass-plugin=./evil.so"}, "", "'-fpass-plugin=./evil.so'"},
        {{"-specs=evil.specs", "--specs=evil.specs"}, "", "'-specs=evil.specs', '--specs=evil.specs'"},
        {{"-B", "./evil", "-B./evil"}, "", "'-B ./evil', '-B./evil'"},
        {{"-wrapper", "./evil,--args"}, "", "'-wrapper ./evil,--args'"},
        {{"@evil.rsp"}, "", "'@evil.rsp'"},
        {{"-Xclang", "-load", "-Xclang", "./evil.so"}, "", "'-Xclang -load', '-Xclang ./evil.so'"},
        {{"-mllvm", "-load=./evil.so", "-Wp,-fplugin=./evil.so"}, "", "'-mllvm -load=./evil.so', '-Wp,-fplugin=./evil.so'"},
        {{"-fno-limit-debug-info", "-std=c17;rm"}, "", "'-fno-limit-debug-info', '-std=c17;rm'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front());
        // The words are put between JSON quotes without escaping, so a case must not hold a double
        // quote or a backslash.
        std::string words = "\"" + compiler + "\"";
        for (const std::string& word : c.words)
            words += ", \"" + word + "\"";
        // A database of its own each time: a note is told once a session.
        const std::string tree = "src/" + std::to_string(++n) + "/";
        const std::string database = tree + "compile_commands.json";
        dir.write(database, "[{\"directory\": \".\", \"file\": \"a.c\", \"arguments\": [" + words + "]}]");
        std::filesystem::remove(dir.file("args"));
        std::filesystem::remove_all(dir.file("cache")); // the same command's answer is kept
        // Expected in every case: leaving words out never keeps the compiler from being asked.
        EXPECT_EQ(run(dir.write(tree + "a.c", "#ifdef __FAKE__\nyes\n#endif\n")), ".I.");
        const std::string args = testing::TempDir::read(dir.file("args"));
        // The words before -dM end in a blank, which is added only when something is passed: "-O1"
        // is compared as "-O1 ", and nothing as the empty string.
        EXPECT_EQ(args.substr(0, args.find("-dM")), c.reaches + std::string(*c.reaches ? " " : "")) << args;
        const std::vector<std::string> notes = ui.shownTexts();
        ui.takeBoxes();
        if (!c.named) {
            EXPECT_TRUE(notes.empty()) << notes.front();
            continue;
        }
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find(dir.file(database) + ": left out of the compiler's command"), std::string::npos) << notes[0];
        // The colon in front and the full stop behind pin the whole list, so one word more or less
        // in the note fails the test.
        EXPECT_NE(notes[0].find(std::string(": ") + c.named + "."), std::string::npos) << notes[0];
    }
}

// Clang's options mean nothing to gcc: asked again without them, with the compiler's own error
// line (not the "Using built-in specs." that -v prints first).
TEST_F(FakeCompilerRuns, ACompilerThatRejectsTheDatabasesOptionsIsAskedAgainWithoutThem) {
    testing::ScopedEnvironmentVariable path("PATH", dir.file("bin") + ":" + std::getenv("PATH"));
    // Fails when the option is among its words and otherwise hands them all to the usual script.
    // Only that script writes args, so the refused call leaves no trace there.
    const std::string strict = script("bin/gcc", "case \"$*\" in *-fms-compatibility*)\n"
                                                 "  echo 'Using built-in specs.' >&2\n"
                                                 "  echo \"gcc: error: unrecognized command-line option '-fms-compatibility'\" >&2\n"
                                                 "  exit 1 ;;\nesac\nexec '" + compiler + "' \"$@\"\n");
    dir.write("src/compile_commands.json", "[{\"directory\": \".\", \"file\": \"a.c\", \"arguments\": [\"gcc\", "
                                           "\"-fms-compatibility\", \"-O2\", \"a.c\"]}]");
    EXPECT_EQ(run(dir.write("src/a.c", "#ifdef __FAKE__\nyes\n#endif\n")), ".I.");
    // The second call drops all of the database's options, -O2 too, and not just the one
    // complained about.
    EXPECT_EQ(testing::TempDir::read(dir.file("args")).substr(0, 10), "-dM -E -v ");
    ASSERT_EQ(ui.shownTexts().size(), 1u);
    const std::string note = ui.shownTexts()[0];
    EXPECT_NE(note.find("rejects the compilation database's options: 'gcc -fms-compatibility -O2 -dM -E -v -' failed: "
                        "gcc: error: unrecognized command-line option '-fms-compatibility'"),
              std::string::npos) << note;
    EXPECT_EQ(note.find("Using built-in specs."), std::string::npos) << note;
}

TEST_F(FakeCompilerRuns, NostdincLeavesTheCompilersDirectoriesOut) {
    ASSERT_TRUE(profile().setInstalledCompiler(compiler));
    dir.write("src/compile_commands.json",
              "[{\"directory\": \".\", \"file\": \"a.c\", \"arguments\": [\"tools/cc\", \"-nostdinc\", \"a.c\"]}]");
    // The compiler still lists the directory of present.h, so __has_include is false only if
    // -nostdinc takes effect, while __FAKE__ shows that the macros are kept.
    const std::string source = dir.write("src/a.c", "#if __FAKE__ && !__has_include(<present.h>)\nyes\n#endif\n");
    EXPECT_EQ(run(source), ".I.");
    // -nostdinc is not among the words before -dM; it acts on the search list and not on the
    // query.
    EXPECT_EQ(testing::TempDir::read(dir.file("args")).substr(0, 10), "-dM -E -v ");
}

// A header is read in the language of the source it borrows its entry from, unless -x says otherwise.
TEST_F(FakeCompilerRuns, AHeaderIsReadAsItsIncludersLanguage) {
    ASSERT_TRUE(profile().setInstalledCompiler(compiler));
    // The header has no entry, and its .h does not tell C from C++; a.cpp, which includes it, has
    // both the entry and the language.
    const std::string header = dir.write("src/h.h", "#if __FAKE__\nyes\n#endif\n");
    dir.write("src/a.cpp", "#include \"h.h\"\n");
    // The first round leaves the language to the .cpp name and the second sets it with -x c. The
    // line states are the same in both, so only the compiler's words tell them apart.
    for (const char* language : {"", "\"-x\", \"c\", "}) {
        dir.write("src/compile_commands.json", std::string("[{\"directory\": \".\", \"file\": \"a.cpp\", \"arguments\": [\"tools/cc\", ") +
                                                   language + "\"a.cpp\"]}]");
        std::filesystem::remove(dir.file("args"));
        EXPECT_EQ(run(header), ".I.");
        EXPECT_EQ(testing::TempDir::read(dir.file("args")).starts_with("-x c++ "), *language == '\0') << language;
    }
}

TEST_F(FakeCompilerRuns, ACompilerThatCannotAnswerStopsTheRunWithABox) {
    struct Case {
        const char* name;
        std::string command;
        const char* told;
    };
    // Four ways to fail: a bad exit status, where the compiler's error line is passed on, success
    // without any output, a program that does not exist, and a setting that cannot be split into
    // words.
    const Case cases[] = {
        {"fails", script("bin/failing", "echo 'cc1: error: unknown option' >&2\nexit 1\n"),
         "failed: cc1: error: unknown option"},
        {"prints nothing", script("bin/silent", "exit 0\n"), "printed no macro definitions"},
        {"is not there", dir.file("bin/none"), "cannot run"},
        {"unclosed quote", "cc '-std=c17", "unclosed quote"},
    };
    // The condition needs no macro from the compiler, so "not run" can come only from the refused
    // setup.
    const std::string source = dir.write("src/main.c", "#if 1\nyes\n#endif\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(profile().setInstalledCompiler(c.command));
        EXPECT_EQ(run(source), "not run");
        // Taking the boxes also empties the list, so each round counts its own.
        const std::vector<MessageBoxRequest> boxes = ui.takeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "ERROR");
        EXPECT_NE(boxes[0].text.find("The installed compiler cannot be used: "), std::string::npos) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find(c.told), std::string::npos) << boxes[0].text;
    }
}

/// The file's lines that `gcc -E -P` keeps, blanks trimmed.
std::vector<std::string> gccLines(const std::vector<std::string>& command, const std::string& path) {
    std::vector<std::string> words = command;
    // -E stops after preprocessing and -P leaves out the line markers, so the output is plain text
    // lines.
    for (const char* word : {"-E", "-P"})
        words.emplace_back(word);
    words.push_back(path);
    ProgramOutput output;
    std::string problem;
    EXPECT_TRUE(runProgram(words, output, problem)) << problem;
    std::vector<std::string> lines;
    std::istringstream text(output.standardOutput);
    // The headers' declarations are in the output too; the prefix picks out the test's own lines.
    for (std::string line; std::getline(text, line);)
        if (line.starts_with("marker_"))
            lines.push_back(line);
    return lines;
}

TEST_F(DocumentRunSetupTest, LineStatesAsGccSeesThemWithGlibcHeaders) {
    ProgramOutput version;
    std::string problem;
    // Without a working gcc there is nothing to compare with, so the test is skipped and does not
    // fail.
    if (!runProgram({"gcc", "--version"}, version, problem) || version.exitStatus != 0)
        GTEST_SKIP() << "no gcc";
    ASSERT_TRUE(profile().setInstalledCompiler("gcc"));
    // Each marker is a plain identifier that is no macro, so gcc prints it unchanged if its group
    // is kept. In the conditional, -1 < 0u is false because -1 is converted to unsigned. The two
    // spellings of the assertion differ only in blanks, and #unassert without an answer removes
    // every answer for system.
    const std::vector<const char*> lines = {
        "#include <stdio.h>",
        "#include <limits.h>",
        "#include <stdint.h>",
        "#if defined(__GLIBC__) && __GLIBC_USE(IEC_60559_BFP_EXT_C2X)",
        "marker_c2x_functions",
        "#endif",
        "#if defined(_STDIO_H) && INT_MAX == 2147483647 && UINTMAX_MAX > 0xffffffff",
        "marker_limits",
        "#endif",
        "#if __has_include(<stdlib.h>) && !__has_include(<no/such/header.h>)",
        "marker_has_include",
        "#endif",
        "#if __has_attribute(nonnull) && __has_builtin(__builtin_expect) && !__has_builtin(no_such_builtin)",
        "marker_has_questions",
        "#endif",
        "#ifdef __cplusplus",
        "marker_cplusplus",
        "#elif __STDC_VERSION__ >= 201112L && defined(__x86_64__) == (LONG_MAX > 0x7fffffffL)",
        "marker_c11",
        "#endif",
        "#if __GNUC_PREREQ(4, 8) && defined(__USE_MISC) ? SIZE_MAX > 0 : -1 < 0u",
        "marker_conditional",
        "#endif",
        "#if #system(linux) && #system(posix) && (#machine(x86_64) || #machine(i386)) && !#cpu(vax)",
        "marker_compiler_assertions",
        "#endif",
        "#assert zanola(test run)",
        "#unassert system",
        "#if #zanola(test  run) && !#system",
        "marker_assertions",
        "#endif",
    };
    // The text is the same under both names; the ending alone decides the language, and with it
    // which of marker_cplusplus and marker_c11 can appear.
    for (const char* name : {"glibc.c", "glibc.cpp"}) {
        SCOPED_TRACE(name);
        std::string text;
        for (const char* line : lines)
            text += std::string(line) + "\n";
        const std::string path = dir.write(name, text);
        const std::string states = run(path);
        // Asserted before the loop below, which uses the index of a source line to look up its
        // state.
        ASSERT_EQ(states.size(), lines.size());
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (states[i] == 'I' && std::string(lines[i]).starts_with("marker_"))
                shown.emplace_back(lines[i]);
        const bool cplusplus = std::string(name).ends_with(".cpp");
        const std::vector<std::string> gcc =
            gccLines(cplusplus ? std::vector<std::string>{"gcc", "-x", "c++"} : std::vector<std::string>{"gcc"}, path);
        EXPECT_EQ(shown, gcc);
        // Two empty lists would be equal as well, so at least four markers have to survive in
        // gcc's output.
        EXPECT_GE(gcc.size(), 4u) << "the markers test something";
    }
    EXPECT_TRUE(ui.shownTexts().empty()) << ui.shownTexts().front();
}

} // namespace
} // namespace znl
