/* Makes the `#if FORCED` section of detail/impl.h active when included before it. */
#define FORCED 1
