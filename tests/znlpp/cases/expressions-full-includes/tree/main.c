/*
 * Includes two quoted headers, then shows its text if BESIDE is nonzero.
 */
#include "beside.h"
#include "missing.h"
#if BESIDE
beside the includer
#endif
