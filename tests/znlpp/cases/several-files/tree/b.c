/*
 * Its text appears only if FROM_B is defined from outside.
 */
#ifdef FROM_B
b
#endif
