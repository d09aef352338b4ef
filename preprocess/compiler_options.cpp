// The allow-list of a database's compiler words. GCC and Clang load code for some options
// (`-fplugin=`, `-fpass-plugin=`, `-specs=`, `-B`, `-wrapper`, `-Xclang -load`) and read more
// options from files (`@file`); a list of what may pass, rather than of what may not, keeps the
// next such option out too.
#include "preprocess/compiler_options.h"

#include <array>

namespace znl {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isLower(c) || isDigit(c) || (c >= 'A' && c <= 'Z'); }

/// A value made of letters, digits and `chars` only: a standard, a target, a CPU, a charset.
bool isPlainValue(std::string_view value, std::string_view chars) {
    if (value.empty())
        return false;
    for (const char c : value)
        if (!isAlnum(c) && chars.find(c) == std::string_view::npos)
            return false;
    return true;
}

/// `-f` options (without their `-f` or `-fno-`) that change what GCC or Clang predefine: __PIC__,
/// __EXCEPTIONS, __GXX_RTTI, _OPENMP, __FAST_MATH__, __CHAR_UNSIGNED__, __SSP__, __SANITIZE_*__,
/// __cpp_* feature macros and their like.
constexpr std::array<std::string_view, 66> kMacroFlags{
    "pic", "PIC", "pie", "PIE", "exceptions", "cxx-exceptions", "rtti", "openmp", "openmp-simd", "openacc",
    "fast-math", "finite-math-only", "math-errno", "unsafe-math-optimizations", "associative-math",
    "reciprocal-math", "signed-zeros", "trapping-math", "rounding-math", "signaling-nans",
    "single-precision-constant", "cx-limited-range", "short-wchar", "unsigned-char", "signed-char",
    "signed-wchar", "builtin", "stack-protector", "stack-protector-strong", "stack-protector-all",
    "stack-protector-explicit", "cf-protection", "inline", "gnu89-inline", "gnu-inline-asm", "char8_t",
    "coroutines", "concepts", "modules", "modules-ts", "contracts", "ms-extensions", "ms-compatibility",
    "declspec", "freestanding", "hosted", "sized-deallocation", "aligned-new", "threadsafe-statics",
    "leading-underscore", "gnu-tm", "weak", "non-call-exceptions", "new-ttp-matching", "gnu-keywords",
    "operator-names", "asm", "dollars-in-identifiers", "extended-identifiers", "digraphs", "trigraphs",
    "blocks", "delayed-template-parsing", "short-enums", "strict-flex-arrays", "experimental-library",
};

/// `-f` options with a value that change predefined macros; the value must be plain.
constexpr std::array<std::string_view, 10> kMacroFlagsWithValue{
    "sanitize=", "cf-protection=", "exec-charset=", "wide-exec-charset=", "input-charset=", "excess-precision=",
    "strict-flex-arrays=", "gnuc-version=", "ms-compatibility-version=", "wchar-type=",
};

/// `-f` options of code generation and diagnostics, which change nothing the pass sees.
constexpr std::array<std::string_view, 25> kQuietFlags{
    "visibility=", "visibility-inlines-hidden", "function-sections", "data-sections", "omit-frame-pointer",
    "strict-aliasing", "strict-overflow", "wrapv", "lto", "lto=", "common", "debug-prefix-map=", "file-prefix-map=",
    "macro-prefix-map=", "plt", "stack-clash-protection", "asynchronous-unwind-tables", "unwind-tables",
    "diagnostics-", "color-diagnostics", "message-length=", "ident", "semantic-interposition", "syntax-only",
    "permissive",
};

/// Whether `list` holds `name`; an entry that ends with '=' or '-' stands for every name it begins.
template <std::size_t N>
bool listed(std::string_view name, const std::array<std::string_view, N>& list) {
    for (const std::string_view entry : list)
        if (name == entry || ((entry.ends_with('=') || entry.ends_with('-')) && startsWith(name, entry)))
            return true;
    return false;
}

CompilerWordUse flagUse(std::string_view word) {
    std::string_view name = word.substr(2);
    if (startsWith(name, "no-"))
        name.remove_prefix(3);
    if (listed(name, kMacroFlags))
        return CompilerWordUse::Reaches;
    for (const std::string_view entry : kMacroFlagsWithValue)
        if (startsWith(name, entry))
            return isPlainValue(name.substr(entry.size()), "._,+-") ? CompilerWordUse::Reaches : CompilerWordUse::LeftOut;
    return listed(name, kQuietFlags) ? CompilerWordUse::Harmless : CompilerWordUse::LeftOut;
}

/// `-m` options choose the target's variant (`-m32`, `-march=native`, `-mavx2`, `-mno-sse`,
/// `-mfloat-abi=hard`) and so its macros; none loads code. `-mllvm` hands its value to LLVM.
CompilerWordUse machineUse(std::string_view word) {
    const std::string_view name = word.substr(2);
    if (name.empty() || !(isLower(name.front()) || isDigit(name.front())) || name == "llvm")
        return CompilerWordUse::LeftOut;
    return isPlainValue(name, "._,=+-") ? CompilerWordUse::Reaches : CompilerWordUse::LeftOut;
}

bool isOptimisation(std::string_view word) {
    return word == "-O" || word == "-Os" || word == "-Oz" || word == "-Og" || word == "-Ofast" ||
           (word.size() == 3 && isDigit(word[2]));
}

} // namespace

CompilerWordUse compilerWordUse(std::string_view word) {
    using enum CompilerWordUse;
    if (word.empty())
        return Harmless;
    // `@file` reads more words from a file, past every check here; any other word is an input file.
    if (word.front() != '-')
        return word.front() == '@' ? LeftOut : Harmless;
    if (startsWith(word, "-O"))
        return isOptimisation(word) ? Reaches : LeftOut;
    if (startsWith(word, "-std=") || startsWith(word, "--std="))
        return isPlainValue(word.substr(word.find('=') + 1), "+:") ? Reaches : LeftOut;
    if (startsWith(word, "--target="))
        return isPlainValue(word.substr(word.find('=') + 1), "._-") ? Reaches : LeftOut;
    if (startsWith(word, "--sysroot=") && word.size() > 10)
        return Reaches;
    if (startsWith(word, "-stdlib="))
        return isPlainValue(word.substr(8), "+") ? Reaches : LeftOut;
    if (word == "-ansi" || word == "-pthread" || word == "-undef" || word == "-nostdinc" || word == "-nostdinc++")
        return Reaches;
    if (startsWith(word, "-f"))
        return flagUse(word);
    if (startsWith(word, "-m"))
        return machineUse(word);
    // -Wp, hands options to the preprocessor itself, past every check here.
    if (startsWith(word, "-Wp,"))
        return LeftOut;
    if (startsWith(word, "-W") || startsWith(word, "-g") || startsWith(word, "-l") || startsWith(word, "-L"))
        return Harmless;
    static constexpr std::array<std::string_view, 17> kQuiet{
        "-c", "-S", "-E", "-w", "-v", "-pipe", "-pedantic", "-pedantic-errors", "-M", "-MM", "-MD", "-MMD", "-MP",
        "-MG", "-shared", "-static", "-rdynamic",
    };
    for (const std::string_view quiet : kQuiet)
        if (word == quiet)
            return Harmless;
    return LeftOut;
}

CompilerWordUse compilerOptionUse(std::string_view option, std::string_view value) {
    using enum CompilerWordUse;
    if (option == "-target")
        return isPlainValue(value, "._-") ? Reaches : LeftOut;
    if (option == "--sysroot" || option == "-isysroot" || option == "-iprefix" || option == "-iwithprefix" ||
        option == "-iwithprefixbefore")
        return value.empty() ? LeftOut : Reaches;
    if (option == "-o" || option == "-MF" || option == "-MT" || option == "-MQ" || option == "-MJ" ||
        option == "-Xlinker" || option == "-Xassembler")
        return Harmless;
    return LeftOut;
}

bool isCompilerName(std::string_view program) {
    const std::size_t slash = program.rfind('/');
    std::string_view name = program.substr(slash == std::string_view::npos ? 0 : slash + 1);
    // A version at the end: -12, -14.0.
    if (const std::size_t dash = name.rfind('-'); dash != std::string_view::npos) {
        const std::string_view version = name.substr(dash + 1);
        if (isPlainValue(version, ".") && isDigit(version.front()) && isDigit(version.back()) &&
            version.find_first_not_of("0123456789.") == std::string_view::npos)
            name = name.substr(0, dash);
    }
    static constexpr std::array<std::string_view, 6> kDrivers{"clang++", "clang", "g++", "gcc", "c++", "cc"};
    for (const std::string_view driver : kDrivers) {
        if (name == driver)
            return true;
        // A target prefix: x86_64-linux-gnu-gcc, aarch64-none-elf-g++.
        if (name.size() > driver.size() + 1 && name.ends_with(driver) && name[name.size() - driver.size() - 1] == '-') {
            const std::string_view target = name.substr(0, name.size() - driver.size() - 1);
            if (isPlainValue(target, "_.-") && isAlnum(target.front()))
                return true;
        }
    }
    return false;
}

} // namespace znl
