/* One word of text, different from the one in b.c. */
x
