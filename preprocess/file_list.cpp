// The file list shared by every symbol table of the process.
#include "preprocess/file_list.h"

#include "platform/core/engine_containers.h"

#include <new>
#include <string_view>

namespace znl {

namespace {

/// The paths in the order they came, and the index of each found by a hash: a run that enters ten
/// thousand headers costs no more per header than one that enters ten.
struct Files {
    EngineMap<EngineString, std::uint32_t> indexes;
    EngineVector<const char*> paths; ///< the keys of `indexes`, which stay where they are
    unsigned liveTables = 0;
};

Files& files() {
    static Files theFiles;
    return theFiles;
}

} // namespace

bool FileList::indexOf(const char* path, std::uint32_t* index) {
    Files& state = files();
    const auto found = state.indexes.find(std::string_view(path));
    if (found != state.indexes.end()) {
        *index = found->second;
        return true;
    }
    if (state.paths.size() >= UINT32_MAX)
        return false;
    const auto next = static_cast<std::uint32_t>(state.paths.size());
    try {
        const auto placed = state.indexes.emplace(EngineString(path), next);
        try {
            state.paths.push_back(placed.first->first.c_str());
        } catch (const std::bad_alloc&) {
            state.indexes.erase(placed.first);
            throw;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    *index = next;
    return true;
}

const char* FileList::path(std::uint32_t index) {
    const Files& state = files();
    return index < state.paths.size() ? state.paths[index] : nullptr;
}

std::uint32_t FileList::count() { return static_cast<std::uint32_t>(files().paths.size()); }

void FileList::tableCreated() { ++files().liveTables; }

void FileList::tableDestroyed() {
    Files& state = files();
    if (state.liveTables > 0 && --state.liveTables == 0) {
        state.paths.clear();
        state.indexes.clear();
    }
}

} // namespace znl
