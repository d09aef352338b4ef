// The binding of a full run to the exported functions of libZNLDEF.
#include "document/library_predefines.h"

#include "predefines/predefines.h"

namespace znl {

namespace {
class LibraryPredefines final : public CompilerPredefines {
public:
    const char* createDefineString(const char* profile, const char* sourcePath) override {
        return ZNLCREATEDEFINESTRING(profile, sourcePath);
    }
    void freeDefineString() override { ZNLFREEDEFINESTRING(); }
    const char* createUndefineString(const char* profile) override { return ZNLCREATEUNDEFINESTRING(profile); }
    void freeUndefineString() override { ZNLFREEUNDEFINESTRING(); }
};
} // namespace

CompilerPredefines& libraryPredefines() {
    static LibraryPredefines library;
    return library;
}

} // namespace znl
