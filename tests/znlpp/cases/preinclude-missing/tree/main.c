/* A declaration that uses nothing from any header. */
int x;
