/* Holds one macro, OTHER, with the value 1. */
#define OTHER 1
