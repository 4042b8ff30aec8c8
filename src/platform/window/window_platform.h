// SPDX-License-Identifier: MIT
// The window edition as the program's list of platforms sees it.
#pragma once

#include "console/platform.h"

namespace con {

extern const Platform window_platform;

}  // namespace con
