/* One word of plain text, with no directive to act on. */
x
