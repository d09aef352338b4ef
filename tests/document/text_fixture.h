// A small text of tabs, an empty line and a short last line, and a clipboard that records.
#pragma once

#include "platform/core/clipboard.h"
#include "text/text_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace znl::testing {

/// Tab size 4, so the tab of line 2 covers columns 1 to 4.
inline constexpr const char* kFixtureLines[] = {"int a;", "\tb = 1;", "", "end"};
inline constexpr std::uint32_t kFixtureLineCount = 4;

/// Installs itself for its lifetime; while `available` is false it refuses like a clipboard that
/// another program holds.
class RecordingClipboard : public Clipboard {
public:
    bool setText(std::string_view text) override {
        if (!available)
            return false;
        this->text = std::string(text);
        return true;
    }
    bool available = true;
    std::optional<std::string> text;

private:
    ScopedClipboard installed_{*this};
};

inline void loadFixture(TEXT_FILE& file) {
    ASSERT_EQ(file.loadFromList(kFixtureLines, kFixtureLineCount), 0);
}

} // namespace znl::testing
