/* A single declaration, untouched by macros or conditions. */
int x;
