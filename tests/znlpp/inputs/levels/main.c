/* LEVEL 2 passes `LEVEL > 1`, so `high` is kept and the #elif is skipped although 2 > 0 holds too;
   `debug` needs DEBUG from outside. */
#define LEVEL 2
#if LEVEL > 1
int high;
#elif LEVEL > 0
int low;
#else
int none;
#endif
#ifdef DEBUG
int debug;
#endif
int always;
