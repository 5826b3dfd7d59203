#pragma once
// The windows' screen fit lives with the other window-system layers, where the companions reach it too.
#include "platform/ui/screen_fit.h"
