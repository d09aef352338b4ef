/*
 * Reaches detail/impl.h by way of api.h and otherwise just returns 0.
 */
#include <api.h>
int main(void) { return 0; }
