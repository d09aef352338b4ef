/* Just a declaration, with no condition to evaluate. */
int x;
