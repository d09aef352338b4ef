/*
 * Its text appears only if LAST was defined from outside.
 */
#ifdef LAST
last seen
#endif
