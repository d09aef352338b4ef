/*
 * Two numbers with no operator between them form no valid expression, so this condition cannot be
 * evaluated.
 */
#if 1 2
x
#endif
