// Symbol visibility of the shared Qt platform library: everything is hidden unless marked.
#pragma once

#define ZNL_GUI_API __attribute__((visibility("default")))
