/*
 * Text follows the include, so the output tells whether reading went on past it.
 */
#include "absent.h"
after the include
