// The file list shared by every symbol table of the process.
#include "preprocess/file_list.h"

#include "platform/core/engine_containers.h"
#include "platform/core/memory.h"
#include "preprocess/record_arena.h"

#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace znl {

namespace {

/// The paths in the order they came, and the index of each found by a hash: a run that enters ten
/// thousand headers costs no more per header than one that enters ten. The texts and the index
/// live in an arena that goes with the last table.
struct Files {
    using Index = std::unordered_map<std::string_view, std::uint32_t, std::hash<std::string_view>,
                                     std::equal_to<std::string_view>,
                                     ArenaAllocator<std::pair<const std::string_view, std::uint32_t>>>;
    Owned<RecordArena> texts;
    std::optional<Index> indexes;
    EngineVector<const char*> paths; ///< the keys of `indexes`, each followed by a NUL
    unsigned liveTables = 0;
};

Files& files() {
    static Files theFiles;
    return theFiles;
}

} // namespace

bool FileList::indexOf(const char* path, std::uint32_t* index) {
    Files& state = files();
    if (state.indexes) {
        const auto found = state.indexes->find(std::string_view(path));
        if (found != state.indexes->end()) {
            *index = found->second;
            return true;
        }
    }
    if (state.paths.size() >= UINT32_MAX)
        return false;
    const auto next = static_cast<std::uint32_t>(state.paths.size());
    if (!state.texts && !(state.texts = makeOwned<RecordArena>()))
        return false;
    try {
        if (!state.indexes)
            state.indexes.emplace(ArenaAllocator<Files::Index::value_type>(*state.texts));
        const auto placed = state.indexes->emplace(state.texts->keepText(path), next);
        try {
            state.paths.push_back(placed.first->first.data());
        } catch (const std::bad_alloc&) {
            state.indexes->erase(placed.first);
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
        state.indexes.reset();
        state.texts.reset();
    }
}

} // namespace znl
