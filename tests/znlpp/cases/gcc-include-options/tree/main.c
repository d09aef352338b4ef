/*
 * Its text needs all of A, B, P and Q nonzero.
 */
#include <a.h>
#include <b.h>
#include "q.h"
#if A && B && P && Q
found as gcc finds them
#endif
