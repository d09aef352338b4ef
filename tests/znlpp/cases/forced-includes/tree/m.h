/* Has to be read before first.h, which tests this macro. */
#define FROM_MACROS 1
