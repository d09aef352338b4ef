/*
 * Its text needs __GNUC__ defined and __STDC__ equal to 1.
 */
#if defined __GNUC__ && __STDC__ == 1
gcc seen
#endif
