// The options of a Borland compiler configuration file (*.cfg) that decide its predefined macros.
#pragma once

#include <string>
#include <vector>

namespace znl::predefines {

enum class MemoryModel { Small, Medium, Compact, Large };

struct BorlandOptions {
    bool ansi = false;    ///< -A
    bool pascal = false;  ///< -p
    bool windows = false; ///< -W...
    bool dll = false;     ///< -WD
    MemoryModel model = MemoryModel::Small;
    /// The text after each -D in file order, with the line end that followed it.
    std::vector<std::string> defines;
};

inline constexpr const char* kConfigurationNotFoundText = "TC Configuration file %s not found.";

/// Reads the options of the configuration file at `path`. A file that cannot be opened gets the
/// note "TC Configuration file %s not found." and gives the default options.
BorlandOptions readBorlandConfiguration(const std::string& path);

} // namespace znl::predefines
