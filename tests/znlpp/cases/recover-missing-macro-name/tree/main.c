/*
 * A conditional without a valid macro name skips its group, #ifndef included, yet #else still
 * applies.
 */
#ifdef
not compiled
#else
compiled by the else
#endif
#ifndef 3x
not compiled
#endif
#define
#undef
after
