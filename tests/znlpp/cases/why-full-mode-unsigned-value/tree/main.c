/* Unsigned arithmetic wraps 0u - 1 to the largest value, whose half is nonzero, so `wide` is kept;
   signed, -1 / 2 would give 0. */
#define BIG (0u - 1)
#define HALF (BIG / 2)
#if HALF
int wide;
#endif
