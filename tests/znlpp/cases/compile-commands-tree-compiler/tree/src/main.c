/*
 * Leaves `yes` in the preprocessed text only if X is defined.
 */
#ifdef X
yes
#endif
