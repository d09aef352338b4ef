/* Shows main.c, through FAKE_HEADER, that this header was read. */
#define FAKE_HEADER 1
