/* TWO takes no parameters, so `TWO(1)` becomes `2(1)`, which is no valid expression, although TWO
   alone would be true. */
#define TWO 2
#if TWO(1) || TWO
int a;
#endif
