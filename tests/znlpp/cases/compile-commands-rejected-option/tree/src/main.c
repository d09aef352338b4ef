/*
 * Leaves `yes` in the preprocessed text only if __FAKE__ is defined.
 */
#ifdef __FAKE__
yes
#endif
