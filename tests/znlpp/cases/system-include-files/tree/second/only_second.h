/* Nonzero, so the left side of `SECOND && BOTH == 1` holds once this header is read. */
#define SECOND 1
