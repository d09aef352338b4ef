#define FROM_INC
