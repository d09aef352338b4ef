/*
 * Its text appears only if both headers and __FAKE_CC__ contribute.
 */
#include <sys.h>
#include "local.h"
#if __FAKE_CC__ && FROM_SYS && FROM_LOCAL && (1 ? 2 : 3) == 2
the installed cc, both kinds of include and full expressions by default
#endif
