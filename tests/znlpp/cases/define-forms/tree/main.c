/*
 * Tests macros given from outside: two by value, STR by presence.
 */
#if BARE == 1
bare is 1
#endif
#if VALUE == 3 && HEX == 16
value 3 and hex 16
#endif
#ifdef STR
string with a semicolon
#endif
