// The conditional logic against gcc: random nested groups, definitions and arithmetic, each text
// line a marker; the markers the engine keeps must be the markers `gcc -E -P` prints.
#include "conditional_generator.h"
#include "processing_fixture.h"
#include "tests/preprocess/gcc_reference.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace znl {
namespace {

using testing::ConditionalGenerator;

/// Files of this many cases each, and this many files: four thousand cases in all. The
/// seeds are fixed so that a failure comes back; ZNL_DIFFERENTIAL_SEED explores others.
constexpr unsigned kCasesPerFile = 500;
constexpr unsigned kFiles = 8;
constexpr std::uint32_t kSeed = 20261222;

struct GeneratedFile {
    std::string text;
    /// Where each case begins in `text`, and its first marker.
    std::vector<std::size_t> caseStarts;
    std::vector<unsigned> caseFirstMarkers;
    unsigned markers = 0;
};

GeneratedFile generate(std::uint32_t seed) {
    GeneratedFile file;
    ConditionalGenerator generator(seed);
    for (unsigned i = 0; i < kCasesPerFile; ++i) {
        file.caseStarts.push_back(file.text.size());
        file.caseFirstMarkers.push_back(file.markers);
        generator.appendCase(file.text, file.markers);
    }
    return file;
}

/// The markers of the lines the engine included.
std::set<unsigned> engineMarkers(const SOURCE_FILE& file, const std::string& states) {
    std::set<unsigned> markers;
    for (std::uint32_t line = 1; line <= states.size(); ++line) {
        const char* text = const_cast<SOURCE_FILE&>(file).realLineText(line);
        if (states[line - 1u] == 'I' && text && text[0] == 'm')
            markers.insert(static_cast<unsigned>(std::strtoul(text + 1, nullptr, 10)));
    }
    return markers;
}

/// The markers in gcc's output.
std::set<unsigned> referenceMarkers(const testing::GccAnswer& answer) {
    std::set<unsigned> markers;
    for (const std::string& line : answer.lines) {
        std::istringstream words(line);
        for (std::string word; words >> word;)
            if (word.size() > 1 && word[0] == 'm')
                markers.insert(static_cast<unsigned>(std::strtoul(word.c_str() + 1, nullptr, 10)));
    }
    return markers;
}

/// The text of the case that holds `marker`, for the failure message.
std::string caseHolding(const GeneratedFile& file, unsigned marker) {
    std::size_t index = 0;
    while (index + 1 < file.caseFirstMarkers.size() && file.caseFirstMarkers[index + 1] <= marker)
        ++index;
    const std::size_t end = index + 1 < file.caseStarts.size() ? file.caseStarts[index + 1] : file.text.size();
    return file.text.substr(file.caseStarts[index], end - file.caseStarts[index]);
}

using ConditionalDifferential = testing::ProcessingTest;

TEST_F(ConditionalDifferential, TheEngineKeepsTheLinesGccKeeps) {
    const char* chosen = std::getenv("ZNL_DIFFERENTIAL_SEED");
    const std::uint32_t seed = chosen ? static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10)) : kSeed;
    for (unsigned n = 0; n < kFiles; ++n) {
        SCOPED_TRACE("seed " + std::to_string(seed + n));
        const GeneratedFile generated = generate(seed + n);
        const std::string path = write("case" + std::to_string(n) + ".c", generated.text);
        ASSERT_EQ(process(path, 0), 0) << "a generated file is always well-formed";
        EXPECT_TRUE(takeTexts().empty());

        const testing::GccAnswer answer = testing::runGcc(path, false);
        ASSERT_TRUE(answer.errorLines.empty()) << answer.messages;
        const std::set<unsigned> ours = engineMarkers(*file, testing::lineStates(*file));
        const std::set<unsigned> reference = referenceMarkers(answer);
        for (unsigned marker = 0; marker < generated.markers; ++marker) {
            if (ours.count(marker) == reference.count(marker))
                continue;
            FAIL() << testing::ConditionalGenerator::markerName(marker) << " is "
                   << (reference.count(marker) ? "kept by gcc only" : "kept by the engine only") << " in\n"
                   << caseHolding(generated, marker);
        }
        // A generator that kept all or nothing would compare nothing.
        EXPECT_GT(reference.size(), generated.markers / 10) << "the cases keep a fair share of their lines";
        EXPECT_LT(reference.size(), generated.markers / 2) << "and lose a fair share";
    }
}

} // namespace
} // namespace znl
