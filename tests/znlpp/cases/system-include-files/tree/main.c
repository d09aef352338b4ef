/*
 * Keeps its text only when SECOND is nonzero and BOTH is 1; a both.h that sets BOTH to 2 drops it.
 */
#include <only_second.h>
#include <both.h>
#if SECOND && BOTH == 1
found in order
#endif
