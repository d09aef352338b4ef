/* One word of text, different from the one in a.c. */
y
