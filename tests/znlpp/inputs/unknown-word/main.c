/*
 * An undefined WORD counts as 0 and selects the #else text; a nonzero one selects the first
 * branch, and `after` stays either way.
 */
#if WORD
when true
#else
when false
#endif
after
