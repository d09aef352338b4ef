/*
 * Defines FIRST only if FROM_MACROS is already nonzero when it is read.
 */
#if FROM_MACROS
#define FIRST 1
#endif
