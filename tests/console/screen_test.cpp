#include "console/screen.h"

#include <gtest/gtest.h>

namespace larder {
namespace {

TEST(Screen, StartsBlankWithTheCursorHome) {
  Screen s;
  EXPECT_EQ(s.cellChar(1, 1), ' ');
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorColumn(), 1);
}

}  // namespace
}  // namespace larder
