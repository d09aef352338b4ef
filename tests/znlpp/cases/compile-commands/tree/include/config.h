/* Defines the macro whose presence main.c tests after including this header. */
#define CONFIG_SEEN 1
