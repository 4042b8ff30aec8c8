// SPDX-License-Identifier: MIT
// The line edition as the program's list of platforms sees it.
#pragma once

#include "console/platform.h"

namespace con {

extern const Platform line_platform;

}  // namespace con
