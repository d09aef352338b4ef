#if A == 2 && !defined B && C == 3
-U then -D defines, -D then -U undefines, the last -D wins
#endif
