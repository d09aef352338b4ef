// The conditional logic against gcc: random nested groups, definitions and arithmetic, each text
// line a marker; the markers the engine keeps must be the markers `gcc -E -P` prints.
#include "conditional_generator.h"
#include "processing_fixture.h"
#include "tests/preprocess/gcc_reference.h"

#include <algorithm>
#include <cstdlib>
#include <random>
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

/// A generated file made into one no 16-bit line store held as it is: trailing comments bring a
/// third of its lines to 265–600 characters, or every line end becomes a CR alone.
enum class Reshape { LongLines, CrLineEnds };

std::string reshaped(const std::string& text, Reshape shape, std::uint32_t seed) {
    if (shape == Reshape::CrLineEnds) {
        std::string cr = text;
        std::replace(cr.begin(), cr.end(), '\n', '\r');
        return cr;
    }
    std::mt19937 random(seed);
    std::string result;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() != '\\' && random() % 3 == 0) {
            const std::size_t length = 265 + random() % 336;
            line += " /*";
            while (line.size() + 2 < length)
                line += static_cast<char>('a' + random() % 26);
            line += "*/";
        }
        result += line + "\n";
    }
    return result;
}

TEST_F(ConditionalDifferential, LongLinesAndCrLineEndsKeepTheLinesGccKeeps) {
    if (!testing::gccAvailable())
        GTEST_SKIP() << "gcc is not installed";
    for (const Reshape shape : {Reshape::LongLines, Reshape::CrLineEnds}) {
        for (unsigned n = 0; n < 2; ++n) {
            const std::uint32_t seed = kSeed + 100 + n;
            SCOPED_TRACE(std::string(shape == Reshape::LongLines ? "long lines" : "CR line ends") + ", seed " +
                         std::to_string(seed));
            const GeneratedFile generated = generate(seed);
            const std::string path = write("reshaped" + std::to_string(n) + (shape == Reshape::LongLines ? "l" : "r") +
                                               ".c",
                                           reshaped(generated.text, shape, seed));
            const testing::GccAnswer answer = testing::runGcc(path, false);
            ASSERT_TRUE(answer.errorLines.empty()) << answer.messages;
            const std::set<unsigned> reference = referenceMarkers(answer);
            for (const ExpressionMode mode : {ExpressionMode::Classic, ExpressionMode::Full}) {
                SCOPED_TRACE(mode == ExpressionMode::Full ? "full" : "classic");
                settings.expressionMode = mode;
                startRun();
                ASSERT_EQ(process(path, 0), 0);
                EXPECT_TRUE(takeTexts().empty());
                const std::set<unsigned> ours = engineMarkers(*file, testing::lineStates(*file));
                for (unsigned marker = 0; marker < generated.markers; ++marker)
                    if (ours.count(marker) != reference.count(marker))
                        FAIL() << testing::ConditionalGenerator::markerName(marker) << " is "
                               << (reference.count(marker) ? "kept by gcc only" : "kept by the engine only") << " in\n"
                               << caseHolding(generated, marker);
                EXPECT_GT(reference.size(), generated.markers / 10);
            }
        }
    }
}

} // namespace
} // namespace znl
