/*
 * Two conditions without a value, a division by zero and an unfinished sum, then plain text.
 */
#if 1 / 0
#endif
#if 2 +
#endif
after
