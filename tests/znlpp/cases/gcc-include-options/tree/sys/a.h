/* Supplies A through the first angle-bracket include in main.c. */
#define A 1
