// Temporary directories for tests that work on real files.
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace znl::testing {

TempDir::TempDir() {
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, and `path_` is taken
    // only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "zanola-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors are swallowed because a destructor must not throw. The walk reaches a directory
    // before its entries, so rights are restored in time to descend; symbolic links are skipped
    // since permissions() would follow them and change the target.
    std::error_code ignored;
    // Tests make directories read-only on purpose; give the owner rights back before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const { return path_ + "/" + std::string(name); }

// `name` may hold subdirectories: "a/b.txt" creates "a" first. The stream is closed on return, so
// the caller finds the bytes in the file.
std::string TempDir::write(std::string_view name, std::string_view bytes) const {
    const std::string full = file(name);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

// A file that cannot be opened for whatever reason gives "<missing>", while an empty one gives an
// empty string.
std::string TempDir::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace znl::testing
