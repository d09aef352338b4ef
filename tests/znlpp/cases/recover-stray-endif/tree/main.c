/* Directives with no open #if leave the text around them in the output. */
before
#endif
after the stray endif
#if 1
inside
#endif
#else
#elif 1
still read
