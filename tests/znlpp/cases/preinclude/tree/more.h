/* Defines the macro that pre.h brings in through its include. */
#define FROM_MORE 1
