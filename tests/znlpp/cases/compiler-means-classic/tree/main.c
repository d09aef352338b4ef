/*
 * The condition is true only where the conditional operator is understood.
 */
#if (1 ? 2 : 3) == 2
not seen: the classic evaluator has no ?:
#endif
