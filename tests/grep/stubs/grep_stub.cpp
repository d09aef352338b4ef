// A stand-in for libZNLREG that lacks REGTimeSlice, or that refuses every client's version, for
// the tests of the binding.
#include "grep/library.h"

extern "C" {

// Each function has C linkage, so it can be looked up by its plain name, and does nothing but
// return zero, null or a constant. The version reported is the one the header declares.
// ZNL_STUB_REFUSES_VERSION selects between two builds, each with a single obstacle: with it
// REGTimeSlice exists but the compatibility check refuses, without it the check passes but
// REGTimeSlice is absent.
std::uint32_t REGGetVersion() { return znl::grep::kLibraryVersion; }
const char* REGCheckCompatibility(std::uint32_t) {
#ifdef ZNL_STUB_REFUSES_VERSION
    // A text means refusal and null means acceptance, whatever version the client passes.
    return znl::grep::kLibraryNewer;
#else
    return nullptr;
#endif
}
znl::grep::Session* REGCreateSession() { return nullptr; }
void REGDeleteSession(znl::grep::Session*) {}
int REGDoModal(znl::grep::Session*, void*, int, int) { return 0; }
void* REGCreateModeless(znl::grep::Session*, void*, void*, int) { return nullptr; }
std::intptr_t REGGetUserData(znl::grep::Session*) { return 0; }
std::intptr_t REGSetUserData(znl::grep::Session*, std::intptr_t) { return 0; }
int REGWriteSettings(znl::grep::Session*, const char*, const char*) { return 0; }
void REGReadSettings(znl::grep::Session*, const char*, const char*) {}
void REGReadCommandLine(znl::grep::Session*, const char*) {}
const char* REGSetDirectory(znl::grep::Session*, const char*) { return nullptr; }
const char* REGSetFilters(znl::grep::Session*, const char*) { return nullptr; }
const char* REGSetPattern(znl::grep::Session*, const char*) { return nullptr; }
REGNotifyCallBack REGSetNotifyCallBack(znl::grep::Session*, REGNotifyCallBack) { return nullptr; }
int REGIsWorking(znl::grep::Session*) { return 0; }
#ifdef ZNL_STUB_REFUSES_VERSION
void REGTimeSlice(znl::grep::Session*) {}
#endif

} // extern "C"
