/* A declaration alone, which reads no macro. */
int x;
