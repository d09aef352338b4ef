// A profile file of any bytes and one write into it (set, delete a key, delete a section): the
// write refuses or changes only what it names. Every other key of every section reads back as it
// did, the written key reads back as written, and a refused write leaves the file's bytes alone.
#include "platform/core/private_profile.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/fuzz/support/scratch.h"
#include "tests/support/temp_dir.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace znl;
using znl::fuzz::require;

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string folded(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = lower(c);
    return out;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

/// Every value a reader sees, by section and key folded to lower case.
using Contents = std::map<std::pair<std::string, std::string>, std::string>;

Contents readAll(const char* file) {
    Contents contents;
    for (const std::string& section : privateProfileSections(file))
        for (const std::string& key : privateProfileKeys(section.c_str(), file))
            contents[{folded(section), folded(key)}] =
                getPrivateProfileString(section.c_str(), key.c_str(), "<missing>", file);
    return contents;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const std::uint8_t mode = input.byte() % 3; // 0 set, 1 delete the key, 2 delete the section
    const std::string section(input.part());
    const std::string key(input.part());
    const std::string value(input.part());
    const std::string old(input.rest());
    if (old.find('\0') != std::string::npos)
        return 0; // a name with a NUL in it could not even be asked for
    const std::string path = fuzz::writeScratchFile("fuzz.ini", old);
    checkPrivateProfiles(); // the last input's file was rewritten behind the cache's back

    Contents expected = readAll(path.c_str());
    const std::string foldedSection = folded(trimmed(section));
    const std::string foldedKey = folded(trimmed(key));
    const bool written = writePrivateProfileString(section.c_str(), mode == 2 ? nullptr : key.c_str(),
                                                   mode == 0 ? value.c_str() : nullptr, path.c_str());
    if (!written) {
        require(testing::TempDir::read(path) == old, "a refused write leaves the file as it was");
        return 0;
    }
    if (mode == 0) {
        std::string_view shown = trimmed(value);
        if (shown.size() >= 2 && shown.front() == '"' && shown.back() == '"')
            shown = shown.substr(1, shown.size() - 2);
        require(getPrivateProfileString(section.c_str(), key.c_str(), "<missing>", path.c_str()) == shown,
                "the written key reads back as written");
        expected[{foldedSection, foldedKey}] = std::string(shown);
    } else {
        std::erase_if(expected, [&](const auto& entry) {
            return entry.first.first == foldedSection && (mode == 2 || entry.first.second == foldedKey);
        });
    }
    require(readAll(path.c_str()) == expected, "no other key changed");
    return 0;
}
