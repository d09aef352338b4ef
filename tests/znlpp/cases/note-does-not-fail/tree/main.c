/*
 * Its text appears only if GOOD was defined from outside.
 */
#ifdef GOOD
good entry kept
#endif
