#include <sys.h>
#if SAW_STD && SAW_CPLUSPLUS && true && !defined FROM_SYS
-std= reaches the compiler and reads C++, and -nostdinc leaves its directories out
#endif
