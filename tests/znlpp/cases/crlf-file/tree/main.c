#ifdef NOPE
hidden
#endif
shown
