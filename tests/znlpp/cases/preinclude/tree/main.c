/* A bare declaration; it includes neither pre.h nor more.h itself. */
int x;
