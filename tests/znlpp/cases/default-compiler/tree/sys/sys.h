/* Lets main.c tell that the angle-bracket include was found. */
#define FROM_SYS 1
