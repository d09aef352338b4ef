// The entry of libZNLDEFUI.so, behind which the dialogs run.
#include "predefines/dialogs_library.h"

#include "predefines/compiler_settings.h"
#include "predefines/out_of_memory_guard.h"
#include "predefines/system_type_dialog.h"

#include <type_traits>

using namespace znl::predefines;

// libZNLDEF calls the entry through this pointer type.
static_assert(std::is_same_v<decltype(&ZNLDEFShowSystemDialog), ShowSystemDialogEntry>);

void ZNLDEFShowSystemDialog(const char* profile, void* parent) {
    outOfMemoryGuard(
        [&] {
            showCompilerSystemDialog(CompilerSettings(profile), parent);
            return 0;
        },
        0);
}
