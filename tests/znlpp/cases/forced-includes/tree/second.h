/* Comes to 2 once first.h has made FIRST 1. */
#define SECOND (FIRST + 1)
