/* An #endif with no open #if stands between two text lines. */
first
#endif
second
