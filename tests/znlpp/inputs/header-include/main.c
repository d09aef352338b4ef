/*
 * The header is found relative to this file's folder, and the text stays only if it defines
 * FROM_HEADER.
 */
#include "sub/config.h"
#ifdef FROM_HEADER
header seen
#endif
