/*
 * Keeps one of two lines by whether GONE is defined; its value plays no part, so even 0 counts.
 */
#ifdef GONE
gone is defined
#else
gone is undefined
#endif
