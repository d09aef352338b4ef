/*
 * local.h lies in headers/, not beside this source, so finding it takes a search directory.
 */
#include "local.h"
#ifdef LOCAL
from the working directory
#endif
