// SPDX-License-Identifier: MIT
// The terminal edition as the program's list of platforms sees it.
#pragma once

#include "console/platform.h"

namespace con {

extern const Platform terminal_platform;

}  // namespace con
