#if SECOND == 2
-imacros before -include, each in order
#endif
