// The file list shared by every symbol table of the process.
#include "preprocess/file_list.h"

#include "platform/core/item_array.h"
#include "preprocess/heap_text.h"

#include <cstring>

namespace znl {

namespace {

class PathList : public TypedItemArray<char*> {
public:
    PathList() : TypedItemArray(20, 20) {}
    ~PathList() override { clear(); }
    void destroyItem(void* item) const override { releaseText(*static_cast<char**>(item)); }
    int compareItems(const void* a, const void* b) const override {
        return std::strcmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
    }
};

struct Files {
    PathList paths;
    unsigned liveTables = 0;
};

Files& files() {
    static Files theFiles;
    return theFiles;
}

} // namespace

bool FileList::indexOf(const char* path, std::uint32_t* index) {
    PathList& paths = files().paths;
    const std::uint32_t found = paths.findEqual(&path);
    if (found < paths.count()) {
        *index = found;
        return true;
    }
    OwnedText copy = copyText(path);
    if (!copy || !paths.append(copy.get()))
        return false;
    copy.release(); // the list frees it
    *index = found;
    return true;
}

const char* FileList::path(std::uint32_t index) {
    const PathList& paths = files().paths;
    return index < paths.count() ? paths[index] : nullptr;
}

std::uint32_t FileList::count() { return files().paths.count(); }

void FileList::tableCreated() { ++files().liveTables; }

void FileList::tableDestroyed() {
    Files& state = files();
    if (state.liveTables > 0 && --state.liveTables == 0)
        state.paths.clear();
}

} // namespace znl
