/*
 * Its text needs three compiler macros and the header's FAKE_HEADER.
 */
#include <fake.h>
#if __FAKE__ && defined __FAKE_C && defined __FAKE_EMPTY__ && FAKE_HEADER
fake compiler
#endif
