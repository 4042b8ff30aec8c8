// The notice shown instead of the game on a terminal too small for it.
#include <gtest/gtest.h>

#include "screen/console/terminal/renderer.h"

namespace con::term {
namespace {

TEST(SmallTerminalNoticeTest, GivesTheSizeNeededAndTheSizeThereIs) {
  const auto lines = small_terminal_notice(60, 20);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "LA VENTANA ES MUY PEQUE\xA5" "A");
  EXPECT_EQ(lines[1], "SE NECESITAN 80x40, HAY 60x20");
}

}  // namespace
}  // namespace con::term
