/* One declaration, without includes or conditions. */
int x;
