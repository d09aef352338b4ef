// A stand-in for libZNLRE that lacks REDeleteReplaceString, for the test of the grep library's start.
#include "regex/library.h"

extern "C" {

// These functions have C linkage and return only zero, null or the version the header declares.
// The version matches and the compatibility check returns null for every client, so the one absent
// function is the only obstacle a loader meets here. Adding it would take away the failure that
// the stub exists to cause.
std::uint32_t REGetVersion() { return znl::regex::kLibraryVersion; }
const char* RECheckCompatibility(std::uint32_t, std::uint16_t) { return nullptr; }
int REAbout(void*, int) { return 0; }
znl::REGULAR_EXPRESSION* RECreate(const char*, int) { return nullptr; }
int REParsed(znl::REGULAR_EXPRESSION*) { return 0; }
void REDelete(znl::REGULAR_EXPRESSION*) {}
const char* REGetError(znl::REGULAR_EXPRESSION*) { return nullptr; }
const char* REGetErrorMessage(znl::REGULAR_EXPRESSION*) { return nullptr; }
void RESetCaseSensitive(znl::REGULAR_EXPRESSION*, int) {}
int REMatchLine(znl::REGULAR_EXPRESSION*, const char*) { return 0; }
int RESearchLine(znl::REGULAR_EXPRESSION*, const char*, std::uint16_t, const char**, const char**) { return 0; }
int RESearchLineBackward(znl::REGULAR_EXPRESSION*, const char*, std::uint16_t, const char**, const char**) {
    return 0;
}
char* RECreateReplaceString(znl::REGULAR_EXPRESSION*, const char*) { return nullptr; }

} // extern "C"
