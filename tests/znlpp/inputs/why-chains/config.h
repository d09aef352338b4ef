/*
 * The guard makes a second inclusion yield nothing; on the first, VERSION 2 > 1 sets WIDE to 1.
 */
#ifndef CONFIG_H
#define CONFIG_H
#define VERSION 2
#define LEGACY
/* The parentheses keep the sum whole: `FEATURES * 2` is 6, where a bare `1 + 2 * 2` would be 5. */
#define FEATURES (1 + 2)
#if VERSION > 1
#define WIDE 1
#else
#define WIDE 0
#endif
#endif
