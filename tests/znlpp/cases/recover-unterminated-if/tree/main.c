/*
 * Groups left open end with their own file, so the header's cannot swallow the lines here.
 */
#include "open.h"
after the header, whose groups end with it
#ifdef NEVER
hidden
#else
shown to the end of the file
