// Compilation databases: the JSON they are written in, the options a run takes from an entry, and
// the entry a header without one of its own borrows from its includer.
#include "preprocess/compile_commands.h"
#include "preprocess/compiler_options.h"
#include "preprocess/json_document.h"
#include "tests/support/file_kinds.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace znl {
namespace {

// Follows a compilation database from text to the options of a run. JSON goes through readJson;
// CompilationDatabase::read takes a file of it and refuses an unusable one with a message that
// opens with its path. entryFor then picks the entry of a source, or finds one for a header
// through its includers, and compileSettings turns that entry's arguments and directory into
// options. The tests take these steps singly and then together, writing real files to a temporary
// tree because the header search reads include lines from disk.
TEST(JsonDocument, ReadsWhatIsJsonAndNamesThePlaceOfWhatIsNot) {
    std::string error;
    const auto document = readJson(R"( [ {"a": "x\"\\\/\n\u00e9\ud83d\ude00", "b": [1, -2.5e3, true, false, null], "c": {}} ] )", &error);
    ASSERT_TRUE(document) << error;
    const Json& object = document->front();
    EXPECT_EQ(*jsonString(object, "a"), "x\"\\/\n\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(object.at("b").size(), 5u);
    EXPECT_TRUE(object.at("c").is_object());
    EXPECT_EQ(jsonString(object, "d"), nullptr);    // no such member
    EXPECT_EQ(jsonString(object, "b"), nullptr);    // not a string
    EXPECT_EQ(jsonString(*document, "a"), nullptr); // not an object

    struct Bad {
        std::string text;
        std::string error;
    };
    // Columns count from 1 and show where reading failed: in {"a" 1} the digit is the sixth
    // character, and in the unclosed string the bracket, the quote and 100000 letters put the end
    // of input at 100003. Overflow and nesting errors carry a line but no column. An overlong
    // number is cut to 40 characters before the dots, here the six of -0.5e+ and 34 sixes.
    const Bad bad[] = {
        {"", "line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {"[1,\n2,\n]", "line 3, column 1: syntax error while parsing value - unexpected ']'"},
        {"{\"a\" 1}", "line 1, column 6: syntax error while parsing object separator - unexpected number literal; expected ':'"},
        {"[\"a\tb\"]", "line 1, column 4: syntax error while parsing value - invalid string: control character U+0009"},
        {"[1] [2]", "line 1, column 5: syntax error while parsing value - unexpected '['; expected end of input"},
        {"[tru]", "line 1, column 5: syntax error while parsing value - invalid literal"},
        {"[\"\\q\"]", "line 1, column 4: syntax error while parsing value - invalid string: forbidden character after backslash"},
        {"[\n\"x\",\n\"\xc3\"]", "line 3, column 3: syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
        {"[\"\\ud800\"]", "line 1, column 9: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF"},
        // The token read last is left out of the message: here it would be the rest of the file.
        {"[\"" + std::string(100000, 'a'), "line 1, column 100003: syntax error while parsing value - invalid string: missing closing quote"},
        {"[1,\n1e999]", "line 2: number overflow parsing '1e999'"},
        {"[\n\n-0.5e+" + std::string(1000, '6') + "]", "line 3: number overflow parsing '-0.5e+" + std::string(34, '6') + "...'"},
        {std::string(100000, '['), "line 1: nested too deeply"},
        {"[\n" + std::string(kMaxJsonNesting + 1, '['), "line 2: nested too deeply"},
    };
    for (const Bad& c : bad) {
        error.clear();
        EXPECT_FALSE(readJson(c.text, &error)) << c.text.substr(0, 20);
        EXPECT_TRUE(error.starts_with(c.error)) << error;
        EXPECT_LT(error.size(), 200u) << error;
    }
    // As deep as allowed, and no deeper.
    for (const int depth : {kMaxJsonNesting + 1, kMaxJsonNesting + 2}) {
        // The outermost bracket does not count as nesting, so kMaxJsonNesting + 1 arrays inside
        // one another are read and one more is refused.
        const std::string nested = std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
        EXPECT_EQ(readJson(nested, &error).has_value(), depth <= kMaxJsonNesting + 1) << depth;
    }
}

TEST(CompileCommands, OptionsOfACommandInTheirOrder) {
    // The arguments count as already split and unquoted, so the single quotes in -D'F(x)=x' stay
    // in the macro text. A value may be joined to its option or follow as the next argument, and
    // options after the source file, such as -nostdinc, still count.
    const CompileSettings settings = compileSettings(
        {"/usr/bin/g++", "-DA=1", "-U", "A", "-D", "B", "-UB", "-DB=2", "-D'F(x)=x'", "-Iinc", "-I", "/abs",
         "-iquote", "q", "-isystemsys", "-idirafter", "after", "-include", "pre.h", "-imacros", "m.h",
         "-std=c++20", "-x", "c++", "-O2", "-m32", "-fno-rtti", "-c", "-o", "x.o", "x.cpp", "-nostdinc",
         "--target=x86_64-linux-gnu", "-Wall"},
        "/work/p");
    EXPECT_EQ(settings.compiler, "/usr/bin/g++");
    std::vector<std::string> macros;
    // Defines and undefines share one list because their order decides the outcome: B is defined,
    // undefined and defined again as 2, which two separate lists would lose.
    for (const MacroOption& macro : settings.macros)
        macros.push_back((macro.define ? "D " : "U ") + macro.text);
    EXPECT_EQ(macros, (std::vector<std::string>{"D A=1", "U A", "D B", "U B", "D B=2", "D 'F(x)=x'"}));
    EXPECT_EQ(settings.includeDirectories, (std::vector<std::string>{"/work/p/inc", "/abs"}));
    EXPECT_EQ(settings.quoteDirectories, (std::vector<std::string>{"/work/p/q"}));
    EXPECT_EQ(settings.systemDirectories, (std::vector<std::string>{"/work/p/sys"}));
    EXPECT_EQ(settings.afterDirectories, (std::vector<std::string>{"/work/p/after"}));
    // Not in the directory: names for the run to look for along the include chain.
    EXPECT_EQ(settings.includeFiles, (std::vector<std::string>{"pre.h"}));
    EXPECT_EQ(settings.macroFiles, (std::vector<std::string>{"m.h"}));
    EXPECT_EQ(settings.standard, "c++20");
    EXPECT_EQ(settings.language, "c++");
    EXPECT_TRUE(settings.noStandardIncludes);
    // -std goes into both standard and this list, while -x goes into language alone. Macros,
    // search directories, -c, -o with its value and -Wall are left out.
    EXPECT_EQ(settings.compilerOptions,
              (std::vector<std::string>{"-std=c++20", "-O2", "-m32", "-fno-rtti", "-nostdinc", "--target=x86_64-linux-gnu"}));
}

// Only a compiler driver's name may be started from a database; PATH decides the rest.
TEST(CompileCommands, CompilerNames) {
    for (const char* name : {"gcc", "g++", "cc", "c++", "clang", "clang++", "gcc-12", "clang++-14", "clang-14.0",
                             "x86_64-linux-gnu-gcc-12", "aarch64-none-elf-g++", "/usr/bin/c++"})
        EXPECT_TRUE(isCompilerName(name)) << name;
    // Near misses of the accepted forms: cc1 has a digit but no hyphen before it, gcc-12. ends in
    // a dot, and -gcc has a hyphen with no target prefix in front.
    for (const char* name : {"python3", "sh", "ccache", "distcc", "cc1", "gcc-evil", "evilgcc", "gcc-12.", "-gcc",
                             "/usr/bin/env", "make", ""})
        EXPECT_FALSE(isCompilerName(name)) << name;
}

TEST(CompileCommands, EntriesWithCommandsArgumentsAndARelativeDirectory) {
    testing::TempDir tree;
    // The command is unquoted twice: JSON turns \" into a plain quote, then shell-style splitting
    // makes -DNAME="a b" one argument with the text NAME=a b. The relative directory is taken from
    // the database's own folder, and ../src/a.c from there. The test writes nothing but the
    // database, so sources are matched by path without having to exist.
    const std::string path = tree.write("compile_commands.json", R"([
  {"directory": "build", "file": "../src/a.c", "command": "cc -DNAME=\"a b\" -DX -UX -Iinc -c ../src/a.c"},
  {"directory": "/elsewhere", "file": "/elsewhere/b.cpp", "arguments": ["c++", "-UY", "-DY=2", "b.cpp"]}
])");
    std::string error;
    const auto database = CompilationDatabase::read(path, &error);
    ASSERT_TRUE(database) << error;
    const CompileEntry* a = database->entryFor(tree.file("src/a.c"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->directory, tree.file("build"));
    const CompileSettings settings = compileSettings(a->arguments, a->directory);
    ASSERT_EQ(settings.macros.size(), 3u);
    EXPECT_EQ(settings.macros[0].text, "NAME=a b");
    EXPECT_TRUE(settings.macros[1].define);
    EXPECT_FALSE(settings.macros[2].define);
    EXPECT_EQ(settings.includeDirectories, (std::vector<std::string>{tree.file("build/inc")}));
    const CompileEntry* b = database->entryFor("/elsewhere/./b.cpp");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(compileSettings(b->arguments, b->directory).macros[1].text, "Y=2");
    EXPECT_EQ(database->entryFor(tree.file("src/other.c")), nullptr);
}

TEST(CompileCommands, UnusableDatabasesAreRefusedWithTheirPlace) {
    testing::TempDir tree;
    struct Case {
        const char* text;
        const char* error;
    };
    // Entries are counted from 1. The second case has neither command nor arguments, the third
    // leaves a quote open in its command, and the fourth fails in the JSON itself, where column 6
    // is the last character of "file", not its first.
    const Case cases[] = {
        {"{}", "not an array of entries"},
        {"[{\"directory\": \"/\", \"file\": \"a.c\"}]", "entry 1 needs"},
        {"[{\"directory\": \"/\", \"file\": \"a.c\", \"command\": \"cc 'a.c\"}]", "entry 1 needs"},
        {"[\n{\"directory\": \"/\"\n\"file\": 1}]", "line 3, column 6: syntax error while parsing object - unexpected string literal; expected '}'"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::string path = tree.write("compile_commands.json", c.text);
        EXPECT_FALSE(CompilationDatabase::read(path, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // rfind with position 0 tests for a prefix: it matches at the start or not at all.
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(CompilationDatabase::read(tree.file("missing.json"), &error));
    EXPECT_EQ(error, tree.file("missing.json") + ": No such file or directory");
    // Refused at once, never read: a FIFO would block, /dev/zero never ends.
    for (const testing::UnusualFile& unusual : testing::unusualFiles(tree.path())) {
        EXPECT_FALSE(CompilationDatabase::read(unusual.path, &error)) << unusual.kind;
        EXPECT_EQ(error, unusual.path + " is not a regular file") << unusual.kind;
    }
}

TEST(CompileCommands, AHeaderTakesTheEntryOfItsIncluder) {
    testing::TempDir tree;
    // Blanks around the hash must not hide the directive. util/used.h does not lie beside main.c,
    // so it is found through -Iinclude, taken from the entry's directory.
    tree.write("src/main.c", "#include <stdio.h>\n  #  include \"util/used.h\"\n");
    tree.write("src/pair.c", "");
    tree.write("include/util/used.h", "");
    tree.write("src/pair.h", "");
    const std::string path = tree.write("build/compile_commands.json",
        "[{\"directory\": \"" + tree.path() + "\", \"file\": \"src/pair.c\", \"arguments\": [\"cc\", \"-DPAIR\", \"src/pair.c\"]},"
        " {\"directory\": \"" + tree.path() + "\", \"file\": \"src/main.c\", \"arguments\": [\"cc\", \"-Iinclude\", \"-DMAIN\", \"src/main.c\"]}]");
    std::string error;
    const auto database = CompilationDatabase::read(path, &error);
    ASSERT_TRUE(database) << error;
    const CompileEntry* used = database->entryFor(tree.file("include/util/used.h"));
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->file, tree.file("src/main.c"));
    // No source includes pair.h, and pair.c is empty; what links the two is their shared name and
    // directory.
    const CompileEntry* pair = database->entryFor(tree.file("src/pair.h"));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->file, tree.file("src/pair.c"));
    EXPECT_EQ(database->entryFor(tree.file("include/unused.h")), nullptr);
    // The database is not in a folder above either file, so the search has to climb to the tree's
    // root and look into build there.
    EXPECT_EQ(findCompilationDatabase(tree.file("include/util/used.h")), path);
    EXPECT_EQ(findCompilationDatabase(tree.file("src/main.c")), path);
}

TEST(CompileCommands, AHeaderReachedOnlyThroughOtherHeadersTakesTheFirstSourceThatReachesIt) {
    testing::TempDir tree;
    // one.c reaches deep.h through two headers found in its -I and -isystem directories; two.c
    // through a quoted include beside a header; three.c names a deep.h that its search finds
    // elsewhere first.
    tree.write("src/one.c", "#include <a.h>\n");
    tree.write("inc/a.h", "#include \"b/b.h\"\n");
    // The include counts although NEVER is not defined: the search follows include lines without
    // evaluating conditions. b/b.h is not beside inc/a.h and comes from the -isystem directory.
    tree.write("sys/b/b.h", "#ifdef NEVER\n#include <deep.h>\n#endif\n");
    tree.write("lib/deep.h", "");
    tree.write("src/two.c", "#include \"../lib/near.h\"\n");
    tree.write("lib/near.h", "#include \"deep.h\"\n");
    tree.write("src/three.c", "#include <deep.h>\n");
    tree.write("other/deep.h", "");
    // A header that includes itself. four.c stands first in the database, so the search has to get
    // out of this cycle before it comes to the other sources.
    tree.write("src/cycle.h", "#include \"cycle.h\"\n");
    tree.write("src/four.c", "#include \"cycle.h\"\n");
    const std::string entry = "{\"directory\": \"" + tree.path() + "\", ";
    // The order matters. three.c comes before one.c, but its -Iother precedes -Ilib, so it reaches
    // other/deep.h and must not claim lib/deep.h. Both one.c and two.c reach lib/deep.h, and one.c
    // stands first.
    const std::string path = tree.write("build/compile_commands.json",
        "[" + entry + "\"file\": \"src/four.c\", \"arguments\": [\"cc\", \"src/four.c\"]}," +
        entry + "\"file\": \"src/three.c\", \"arguments\": [\"cc\", \"-Iother\", \"-Ilib\", \"src/three.c\"]}," +
        entry + "\"file\": \"src/one.c\", \"arguments\": [\"cc\", \"-Iinc\", \"-isystem\", \"sys\", \"-Ilib\", \"src/one.c\"]}," +
        entry + "\"file\": \"src/two.c\", \"arguments\": [\"cc\", \"src/two.c\"]}]");
    std::string error;
    const auto database = CompilationDatabase::read(path, &error);
    ASSERT_TRUE(database) << error;
    const CompileEntry* deep = database->entryFor(tree.file("lib/deep.h"));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->file, tree.file("src/one.c")) << "the first in the database's order that reaches it";
    const CompileEntry* near = database->entryFor(tree.file("lib/near.h"));
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->file, tree.file("src/two.c"));
    EXPECT_EQ(database->entryFor(tree.file("src/unreached.h")), nullptr);
}

TEST(CompileCommands, ForcedFilesOfEveryForm) {
    testing::TempDir tree;
    tree.write("here.h", "");
    // The name may be separate, joined or after an equals sign. here.h is written beforehand
    // because compileSettings looks on disk: its name becomes a full path, while config.h stays as
    // given.
    const CompileSettings settings = compileSettings(
        {"cc", "-include", "here.h", "--include=stdint.h", "--include", "config.h", "-includeinc/x.h", "-imacros", "here.h", "x.c"},
        tree.path());
    // A file the directory holds is found there; the others are names the run looks for along the
    // include chain.
    EXPECT_EQ(settings.includeFiles, (std::vector<std::string>{tree.file("here.h"), "stdint.h", "config.h", "inc/x.h"}));
    EXPECT_EQ(settings.macroFiles, (std::vector<std::string>{tree.file("here.h")}));
}

} // namespace
} // namespace znl
