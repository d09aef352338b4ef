/*
 * The file ends while its #if block is still open.
 */
#if 1
open
