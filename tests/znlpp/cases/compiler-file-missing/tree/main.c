/* One declaration that depends on no macro and no header. */
int x;
