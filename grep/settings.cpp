// Reading and writing the keys of a session's settings.
#include "grep/settings.h"

#include "grep/session.h"
#include "platform/core/message_boxes.h"
#include "platform/core/private_profile.h"

#include <cstdio>
#include <string>

namespace znl::grep {

namespace {

// Saves a session's options under one profile section and restores them. The small helpers choose
// between the named file and the system profile, so both directions treat a null file alike.
// Reading and writing share these key names, and changing one would leave values already saved
// under the old name unread. Flags are stored as 0 or 1 and absent texts as empty ones.
constexpr const char* kDirectoryKey = "Directory";
constexpr const char* kFiltersKey = "Filters";
constexpr const char* kPatternKey = "Pattern";
constexpr const char* kSearchTypeKey = "SearchType";
constexpr const char* kRecurseKey = "SearchSubdirectories";
constexpr const char* kRegularExpressionKey = "RegularExpressionSearch";
constexpr const char* kCaseSensitiveKey = "CaseSensitiveSearch";
constexpr const char* kPlacementKey = "ScreenCoordinates";
constexpr const char* kWorkerThreadsKey = "WorkerThreads";

bool write(const char* file, const char* section, const char* key, const std::string& value) {
    return file ? writePrivateProfileString(section, key, value.c_str(), file)
                : writeProfileString(section, key, value.c_str());
}

std::string read(const char* file, const char* section, const char* key) {
    return file ? getPrivateProfileString(section, key, "", file) : getProfileString(section, key, "");
}

// A missing key reads as 0, which means search type All, an option turned off or an automatic
// number of workers.
int readInt(const char* file, const char* section, const char* key) {
    return file ? getPrivateProfileInt(section, key, 0, file) : getProfileInt(section, key, 0);
}

} // namespace

bool writeSettings(const Session& session, const char* profileFile, const char* section) {
    const Placement& p = session.placement;
    bool written = write(profileFile, section, kDirectoryKey, textOf(session.directory));
    // `&=` does not short-circuit, so the remaining keys are still written after one has failed.
    written &= write(profileFile, section, kFiltersKey, textOf(session.filters));
    written &= write(profileFile, section, kPatternKey, textOf(session.pattern));
    written &= write(profileFile, section, kSearchTypeKey, format("%i", session.searchType));
    written &= write(profileFile, section, kRecurseKey, format("%i", session.recurse ? 1 : 0));
    written &= write(profileFile, section, kRegularExpressionKey, format("%i", session.regularExpression ? 1 : 0));
    written &= write(profileFile, section, kCaseSensitiveKey, format("%i", session.caseSensitive ? 1 : 0));
    // Left, right, top, bottom: the order this key has always had.
    written &= write(profileFile, section, kPlacementKey, format("%i,%i,%i,%i", p.left, p.right, p.top, p.bottom));
    written &= write(profileFile, section, kWorkerThreadsKey, format("%u", session.workerThreads));
    return written;
}

void readSettings(Session& session, const char* profileFile, const char* section) {
    const std::string directory = read(profileFile, section, kDirectoryKey);
    // A saved directory that cannot be entered leaves the session's old one, or the current
    // directory when it had none. A relative one is resolved against the old directory.
    session.setDirectory(directory.empty() ? nullptr : directory.c_str());
    // An empty text is stored as none, which restores what writeSettings wrote for an absent
    // field.
    session.setFilters(read(profileFile, section, kFiltersKey).c_str());
    session.setPattern(read(profileFile, section, kPatternKey).c_str());
    // The number is not checked against the enum: 7 stays 7, and startSearch treats it like All
    // because it is neither Once nor None.
    session.searchType = static_cast<std::uint16_t>(readInt(profileFile, section, kSearchTypeKey));
    session.recurse = readInt(profileFile, section, kRecurseKey) != 0;
    session.regularExpression = readInt(profileFile, section, kRegularExpressionKey) != 0;
    session.caseSensitive = readInt(profileFile, section, kCaseSensitiveKey) != 0;
    const int workers = readInt(profileFile, section, kWorkerThreadsKey);
    // A negative count becomes 0, the automatic choice. A large one such as 500 is kept here and
    // limited to 64 when a search starts.
    session.workerThreads = workers > 0 ? static_cast<unsigned>(workers) : 0;

    Placement placement;
    const std::string coordinates = read(profileFile, section, kPlacementKey);
    // "10,650,20,500" gives left 10, right 650, top 20 and bottom 500. A shorter text such as
    // "10,650" has already filled two fields when the count shows it, so the whole rectangle is
    // reset to empty.
    if (std::sscanf(coordinates.c_str(), "%i,%i,%i,%i", &placement.left, &placement.right, &placement.top,
                    &placement.bottom) != 4)
        placement = Placement{};
    session.placement = placement;
}

} // namespace znl::grep
