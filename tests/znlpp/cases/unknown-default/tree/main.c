/*
 * Neither condition has a value: the first divides by zero, the second lacks an operand, so taking
 * both as false leaves the #else text.
 */
#if 1 / 0
not evaluable: taken as false
#elif 2 +
not evaluable either
#else
the else branch
#endif
