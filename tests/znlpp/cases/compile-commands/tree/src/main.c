#include "config.h"
#if defined(FEATURE) && LEVEL == 2 && !defined(GONE)
the entry's -D and -U in their order
#endif
#ifdef CONFIG_SEEN
config.h found through the entry's -I
#endif
