/* The value 2 selects the includer's `FROM_HEADER == 2` branch. */
#define FROM_HEADER 2
/* The includer undefines this before testing it, so its `defined(GONE)` is false. */
#define GONE 1
