/* Tests arithmetic over expanded tokens: A*2 becomes 1+1*2, which is 3 and not 4, while CAT pastes
   VERSION_MAJOR, which is 3. */
#define A 1+1
#define ADD(a, b) ((a) + (b))
#define LOG(fmt, ...) printf(fmt __VA_OPT__(,) __VA_ARGS__)
#define CAT(a, b) a ## b
#define VERSION_MAJOR 3
#if A*2 == 3 && ADD(1, 2) == 3
arithmetic over tokens, as a compiler reads it
#endif
#if 0xffffffff > 0 && -1 < 0u == 0
64-bit arithmetic and conversions
#endif
#if CAT(VERSION_, MAJOR) >= 3 && defined/**/A
pasting and comments as blanks
#else
not this
#endif
#if 0 && 1 / 0
not this either
#elif (1 ? 2 : 3) == 2
the conditional operator
#endif
