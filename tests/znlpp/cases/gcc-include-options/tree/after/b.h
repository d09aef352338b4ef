/* Supplies B, one of four macros main.c needs together. */
#define B 1
