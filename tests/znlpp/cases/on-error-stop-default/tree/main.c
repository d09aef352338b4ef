/* Text surrounds an #endif that has no #if to close. */
first
#endif
second
