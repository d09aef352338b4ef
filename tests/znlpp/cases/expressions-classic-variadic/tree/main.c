/* Defines variadic macros in standard and GNU form, then tests TRACE. */
#define TRACE(fmt, ...) fprintf(stderr, fmt, __VA_ARGS__)
#define GNU(args...) args
#if defined(TRACE)
a C99 header does not stop a classic run
#endif
