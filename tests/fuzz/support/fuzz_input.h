// The fuzzer's bytes read as what a harness needs: flag bytes, NUL-separated texts, the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace znl::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    /// The next byte; 0 once the input is used up.
    std::uint8_t byte() {
        if (rest_.empty())
            return 0;
        const auto value = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return value;
    }
    /// The bytes up to the next NUL, which is consumed, or up to the end.
    std::string_view part() {
        const auto nul = rest_.find('\0');
        const std::string_view text = rest_.substr(0, nul);
        rest_ = nul == std::string_view::npos ? std::string_view{} : rest_.substr(nul + 1);
        return text;
    }
    /// Everything not read yet.
    std::string_view rest() {
        const std::string_view text = rest_;
        rest_ = {};
        return text;
    }
    bool empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

/// A property the harness checks: when it fails, the input is a finding (the fuzzer keeps it).
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property failed: %s\n", what);
        std::abort();
    }
}

} // namespace znl::fuzz
