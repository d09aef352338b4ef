/*
 * SUM must expand as tokens: 1+2 would give 1+2*2, or 5.
 */
#if F(1, 2) == 3 && V(4) == 4 && SUM * 2 == 5
function-like and variadic macros, tokens as a compiler reads them
#endif
#ifdef SEMI
a definition may hold ';'
#endif
