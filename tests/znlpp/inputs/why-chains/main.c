/*
 * VERSION 2 fails `>= 3`, then 2 * 2 = 4 takes the #elif; with LEGACY undefined and FEATURES - 3 =
 * 0, only `plain` is left.
 */
#include "config.h"
#undef LEGACY
#if VERSION >= 3
int modern;
#elif VERSION * 2
#if defined(LEGACY)
int legacy;
#elif FEATURES - 3
int featured;
#else
int plain;
#endif
#else
int ancient;
#endif
