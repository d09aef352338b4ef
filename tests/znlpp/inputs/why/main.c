/*
 * With FROM_HEADER 2, `> 3` fails, GONE is undefined again, and `== 2` holds; `two` is kept unless
 * MISSING is defined. The #undef must follow the include, which defines GONE.
 */
#include "defs.h"
#undef GONE
#if FROM_HEADER > 3
int big;
#elif defined(GONE)
int gone;
#elif FROM_HEADER == 2
#ifdef MISSING
int missing;
#else
int two;
#endif
#else
int other;
#endif
