/* A lone declaration, the same under any set of macros. */
int x;
