/* Defines BOTH as 1, a value that tells which header was read. */
#define BOTH 1
