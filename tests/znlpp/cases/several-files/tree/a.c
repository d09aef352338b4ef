/* One line is shown and one is hidden by #if 0. */
a
#if 0
hidden
#endif
