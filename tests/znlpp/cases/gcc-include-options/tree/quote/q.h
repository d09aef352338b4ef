/* Supplies Q through the quoted include in main.c. */
#define Q 1
