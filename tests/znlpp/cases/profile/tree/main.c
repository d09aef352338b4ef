/*
 * The first text needs two outside macros and FROM_INC from h.h.
 */
#include "h.h"
#if FROM_PROFILE == 7 && defined FROM_LINE && defined FROM_INC
profile and line
#endif
#ifdef FROM_SYSTEM
system define not undefined
#endif
