/* One word, which passes through as plain text. */
x
