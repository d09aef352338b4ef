/* Defines one macro itself and gets FROM_MORE through a nested include. */
#define FROM_PREINCLUDE 1
#include "more.h"
