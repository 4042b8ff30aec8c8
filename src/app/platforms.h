// SPDX-License-Identifier: MIT
// The platforms this build has, and the choice between them: the one place that lists them.
#pragma once

#include <span>

#include "console/platform.h"

namespace con {

using Platforms = std::span<const Platform* const>;

// Every platform built, in the order the automatic choice tries them.
Platforms platforms();

// What the platforms of `list` find out about where the game runs.
Surroundings look_around(Platforms list);

// The platform that plays: `asked` where the command line named one, else the first of
// `list` that fits `around`, else the last, which says why it cannot play here.
const Platform& chosen_platform(const Platform* asked, Platforms list, const Surroundings& around);

}  // namespace con
