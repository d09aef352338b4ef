/* Defines FROM_LOCAL as 1 for whichever file includes it. */
#define FROM_LOCAL 1
