/*
 * Once #else has been seen, a later #elif or #else opens no group, even with a true condition.
 */
#ifdef NOTHING
not compiled
#else
compiled
#elif 1
not compiled
#else
not compiled either, and no second error
#endif
after the group
