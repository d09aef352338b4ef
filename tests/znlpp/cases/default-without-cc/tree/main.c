/*
 * Its text needs __FAKE_CC__ undefined and the conditional operator understood.
 */
#if !defined __FAKE_CC__ && (1 ? 2 : 3) == 2
no cc on PATH: no compiler, and full expressions
#endif
