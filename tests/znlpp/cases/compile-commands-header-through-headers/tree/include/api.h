#include "detail/impl.h"
