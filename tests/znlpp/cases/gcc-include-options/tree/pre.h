/* Supplies P, which main.c tests without including this header itself. */
#define P 1
