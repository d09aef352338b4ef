/*
 * Only the first #else of the false #if is read; the second one's lines are skipped.
 */
#if 0
not compiled
#else
compiled
#else
not compiled either
#endif
after the group
