/* The #endif has no #if to close; text on both sides shows what is kept before and after it. */
first
#endif
second
