// The recipes: the entries each compiler would predefine, in the order that compiler lists them.
#include "predefines/recipes.h"

#include "predefines/borland_configuration.h"
#include "predefines/define_string_builder.h"
#include "predefines/visual_cpp_make_file.h"

#include <string_view>
#include <strings.h>

namespace znl::predefines {

namespace {
// Turns the chosen compiler system into one string of macro entries. defineStringFor() picks the
// recipe by the system's source; the Borland and Visual C++ recipes add what the project file
// yields first and their fixed entries after it, while the user's own text is passed on unchanged.
// No state is kept here between calls, and ZNLCREATEDEFINESTRING checks the length of the result.
const char* modelEntry(MemoryModel model) {
    switch (model) {
    case MemoryModel::Medium: return "__MEDIUM__";
    case MemoryModel::Compact: return "__COMPACT__";
    case MemoryModel::Large: return "__LARGE__";
    // Small shares the return below with a value that no case lists, so the result is never null.
    case MemoryModel::Small: break;
    }
    return "__SMALL__";
}

std::string borlandDefines(const CompilerSettings& settings, SystemId id, bool cpp) {
    const BorlandOptions options = readBorlandConfiguration(settings.borlandConfigurationFile());
    DefineString defines;
    for (const std::string& define : options.defines)
        defines.add(define);
    for (const char* entry : {"__DATE__", "__FILE__", "__LINE__", "__TIME__"})
        defines.add(entry);
    if (cpp)
        defines.add("__cplusplus=1");
    if (options.ansi)
        defines.add("__STDC__=1");
    defines.add(options.pascal ? "__PASCAL__=1" : "__CDECL__=1");
    if (options.windows) {
        defines.add("_Windows");
        // Tested inside the Windows branch: `dll` without `windows` adds neither entry.
        if (options.dll)
            defines.add("__DLL__=1");
    }
    defines.add(modelEntry(options.model));
    // An id other than Borland31 gets the lower numbers in all four macros, for example
    // __BORLANDC__=0x400 instead of 0x410.
    const bool version31 = id == SystemId::Borland31;
    defines.add(version31 ? "__BCPLUSPLUS__=0x310" : "__BCPLUSPLUS__=0x300");
    defines.add(version31 ? "__BORLANDC__=0x410" : "__BORLANDC__=0x400");
    defines.add(version31 ? "__TCPLUSPLUS__=0x310" : "__TCPLUSPLUS__=0x300");
    defines.add(version31 ? "__TURBOC__=0x410" : "__TURBOC__=0x400");
    return defines.text();
}

std::string visualCppDefines(const CompilerSettings& settings, bool cpp) {
    DefineString defines;
    for (const std::string& entry :
         readVisualCppMakeFile(settings.visualCppMakeFile(), settings.visualCppDebugVersion()))
        defines.add(entry);
    if (cpp)
        defines.add("__cplusplus");
    defines.add("_MSC_VER=800");
    // One add() call carries two entries, already joined by the ';' that separates entries.
    defines.add("MSDOS;_MSDOS");
    return defines.text();
}

/// The user's own text as it stands.
std::string userDefines(const CompilerSettings& settings) { return settings.userDefines(); }
} // namespace

bool isCppSource(const char* sourcePath) {
    constexpr std::string_view kCppExtension = ".cpp";
    const std::string_view path = sourcePath ? sourcePath : "";
    // The size test comes first so that the subtraction cannot wrap: "a.c" has 3 characters, fewer
    // than 4, and gives false, while "X.CPP" has its last 4 compared and gives true. A null path
    // counts as empty.
    return path.size() >= kCppExtension.size() &&
           ::strncasecmp(path.data() + path.size() - kCppExtension.size(), kCppExtension.data(),
                         kCppExtension.size()) == 0;
}

std::optional<std::string> defineStringFor(const CompilerSettings& settings, const char* sourcePath) {
    const CompilerSystem& system = settings.chosenSystem();
    switch (system.source) {
    // No value is not the same as an empty string: ZNLCREATEDEFINESTRING returns null for the
    // first and an empty text for the second.
    case DefineSource::None: return std::nullopt;
    case DefineSource::UserText: return userDefines(settings);
    case DefineSource::BorlandConfiguration: return borlandDefines(settings, system.id, isCppSource(sourcePath));
    case DefineSource::VisualCppMakeFile: return visualCppDefines(settings, isCppSource(sourcePath));
    }
    return std::nullopt;
}

} // namespace znl::predefines
