/* The includer tests this with #ifdef, so being defined matters there and the value 1 does not. */
#define FROM_HEADER 1
