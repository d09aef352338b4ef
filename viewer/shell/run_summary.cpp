// The status line's texts of a run.
#include "viewer/shell/run_summary.h"

#include "platform/core/paths.h"
#include "preprocess/compiler_errors.h"
#include "preprocess/group_log.h"
#include "preprocess/source_file.h"
#include "preprocess/visible_map.h"

#include <vector>

namespace znl {

namespace {

/// At most this many conditions are named; the rest are counted.
constexpr std::size_t kNamedConditions = 3;

std::string withThousands(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

} // namespace

std::string runSummary(const SOURCE_FILE& source, bool done, bool cancelled, const std::vector<CompilerError>& errors,
                       const std::string& compiler) {
    const std::string name(fileNamePart(source.fullPathName()));
    if (cancelled)
        return name + ": preprocessing cancelled";
    if (!done)
        return name + ": preprocessing failed, the lines keep their last states";
    const std::uint32_t lines = source.storedLineCount();
    const VISIBLE_MAP* map = source.visibleMap();
    const std::uint32_t excluded = map && map->includedCount() <= lines ? lines - map->includedCount() : 0;
    // The lines keep the states a compiler gives them after an error it recovers from, but the
    // file does not compile: that comes first, where it is seen, as a compiler words it (by the
    // file's name: the path is the window's).
    std::string text;
    if (errors.empty()) {
        text = name + ": ";
    } else {
        const CompilerError& first = errors.front();
        text = std::string(fileNamePart(first.fileName)) + ":" + std::to_string(first.line) + ": error: " + first.message;
        if (errors.size() > 1)
            text += ", and " + withThousands(errors.size() - 1) + (errors.size() == 2 ? " more error" : " more errors");
        text += "; ";
    }
    text += withThousands(excluded) + " of " + withThousands(lines) + " lines excluded";
    if (source.groupLog) {
        std::vector<std::string> falseOnes;
        for (const GroupRecord& record : source.groupLog->records())
            if (record.outcome == BranchOutcome::NotTaken)
                falseOnes.emplace_back(record.text.data(), record.text.size());
        if (!falseOnes.empty()) {
            text += "; taken as false: ";
            for (std::size_t i = 0; i < falseOnes.size() && i < kNamedConditions; ++i)
                text += (i ? ", " : "") + falseOnes[i];
            if (falseOnes.size() > kNamedConditions)
                text += " and " + withThousands(falseOnes.size() - kNamedConditions) + " more";
        }
    }
    text += compiler.empty() ? "; no installed compiler" : "; compiler: " + compiler;
    return text;
}

std::string runProgress(const std::string& name, std::uint64_t logicalLines) {
    return "Preprocessing " + name + ": " + withThousands(logicalLines) + " lines read";
}

} // namespace znl
