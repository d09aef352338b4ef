// A fresh temporary directory per test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <string_view>

namespace znl::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    /// The full path of `name` inside the directory.
    std::string file(std::string_view name) const;
    /// Writes `bytes` to `name` (creating parent directories) and returns its full path.
    std::string write(std::string_view name, std::string_view bytes) const;
    /// The whole content of a file, or "<missing>".
    static std::string read(const std::string& path);

private:
    std::string path_;
};

} // namespace znl::testing
