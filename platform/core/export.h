// Symbol visibility of the shared platform library: everything is hidden unless marked.
#pragma once

#define ZNL_PLATFORM_API __attribute__((visibility("default")))
