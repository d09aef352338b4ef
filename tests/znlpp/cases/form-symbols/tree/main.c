/* PLAIN ends as 2 after its #undef; HIDDEN is never defined. */
#define PLAIN 1
#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define NOARGS() 0
#undef PLAIN
#define PLAIN 2
#if 0
#define HIDDEN 1
#endif
