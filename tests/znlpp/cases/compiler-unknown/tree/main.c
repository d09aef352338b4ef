/* A plain declaration that asks nothing of the macros defined. */
int x;
