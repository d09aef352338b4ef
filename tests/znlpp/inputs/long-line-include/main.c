/*
 * The declaration after the include marks where the header's text ends.
 */
#include "long.h"
int after;
