// SPDX-License-Identifier: MIT
// The list of platforms: one line each, in the order the automatic choice tries them (the
// terminal where both ends are one that can draw, the window from a desktop menu, the lines
// everywhere else). A platform this build leaves out has no headers in sight, and so no line.
#include "app/platforms.h"

#if __has_include("platform/terminal/terminal_platform.h")
#include "platform/terminal/terminal_platform.h"
#endif
#if __has_include("platform/window/window_platform.h")
#include "platform/window/window_platform.h"
#endif
#if __has_include("platform/line/line_platform.h")
#include "platform/line/line_platform.h"
#endif

namespace con {
namespace {

const Platform* const kPlatforms[] = {
#if __has_include("platform/terminal/terminal_platform.h")
    &terminal_platform,
#endif
#if __has_include("platform/window/window_platform.h")
    &window_platform,
#endif
#if __has_include("platform/line/line_platform.h")
    &line_platform,
#endif
};

}  // namespace

Platforms platforms() { return kPlatforms; }

Surroundings look_around(Platforms list) {
  Surroundings around;
  for (const Platform* platform : list)
    if (platform->look) platform->look(around);
  return around;
}

const Platform& chosen_platform(const Platform* asked, Platforms list, const Surroundings& around) {
  if (asked) return *asked;
  for (const Platform* platform : list)
    if (platform->fits(around)) return *platform;
  return *list.back();
}

}  // namespace con
