#ifdef FROM_ENTRY
the entry of src/main.c, which reaches this header through api.h
#endif
#if FORCED
--include=forced.h found along the entry's -I
#endif
#ifdef WRONG_ENTRY
not the entry of a source that does not reach it
#endif
