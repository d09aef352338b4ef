/* A value of 2 fails a test for `BOTH == 1`, which tells this both.h from one that defines 1. */
#define BOTH 2
