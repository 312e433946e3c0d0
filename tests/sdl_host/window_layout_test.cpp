// A window point and a logical pixel, both ways: every logical pixel the gamepad's pointer can stand on
// goes out as a window point that comes back as that very pixel, at every scale, with black borders
// around the frame and with HiDPI ratios; and a click comes in as the pixel under it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/sdl/window_layout.h"

namespace {

struct LayoutCase {
  const char* name;
  CWindowLayout layout;
};

class WindowLayoutRoundTrip : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WindowLayoutRoundTrip, EveryLogicalPixelComesBackFromItsWindowPoint) {
  const CWindowLayout& layout = GetParam().layout;
  int wrong = 0;
  for (int32_t ly = 0; ly < 320; ++ly)
    for (int32_t lx = 0; lx < 240; ++lx) {
      int32_t x = lx, y = ly;
      layout.ToWindow(x, y);
      // The window point lies on the pixel's block of drawable pixels, within one window coordinate of
      // its middle ...
      const double px = x * layout.pixelRatioX, py = y * layout.pixelRatioY;
      const double midX = layout.destX + (lx + 0.5) * layout.factor, midY = layout.destY + (ly + 0.5) * layout.factor;
      const bool onBlock = px >= layout.destX + lx * layout.factor && px < layout.destX + (lx + 1) * layout.factor &&
                           py >= layout.destY + ly * layout.factor && py < layout.destY + (ly + 1) * layout.factor &&
                           std::abs(px - midX) <= layout.pixelRatioX && std::abs(py - midY) <= layout.pixelRatioY;
      // ... and the click's way back finds the same pixel.
      layout.ToLogical(x, y);
      if (!onBlock || x != lx || y != ly) {
        if (++wrong <= 5) ADD_FAILURE() << "(" << lx << ", " << ly << ") came back as (" << x << ", " << y << ")";
      }
    }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, WindowLayoutRoundTrip,
                         ::testing::Values(LayoutCase{"Scale1", {1, 0, 0, 1.0, 1.0}},
                                           LayoutCase{"Scale2", {2, 0, 0, 1.0, 1.0}},
                                           LayoutCase{"Scale3", {3, 0, 0, 1.0, 1.0}},
                                           // A full screen of 1920 x 1080: x3, black left and right.
                                           LayoutCase{"FullScreenWithBorders", {3, 600, 60, 1.0, 1.0}},
                                           LayoutCase{"OddBorders", {2, 111, 31, 1.0, 1.0}},
                                           // HiDPI: the window's coordinates are coarser than its drawable pixels.
                                           LayoutCase{"HiDpi2AtScale2", {2, 0, 0, 2.0, 2.0}},
                                           LayoutCase{"HiDpi2AtScale4WithBorders", {4, 37, 13, 2.0, 2.0}},
                                           LayoutCase{"HiDpi1Point5AtScale2", {2, 1, 0, 1.5, 1.5}},
                                           LayoutCase{"HiDpi1Point75AtScale2", {2, 0, 3, 1.75, 1.75}},
                                           LayoutCase{"HiDpi1Point25AtScale3WithBorders", {3, 45, 7, 1.25, 1.25}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(WindowLayout, AClickLeftOfOrAboveTheFrameIsNegative) {
  const CWindowLayout layout = {3, 600, 60, 1.0, 1.0};
  struct Case {
    int32_t x, y, lx, ly;
  } cases[] = {{600, 60, 0, 0},   {602, 62, 0, 0},   {603, 63, 1, 1},   {599, 59, -1, -1},
               {597, 57, -1, -1}, {596, 56, -2, -2}, {0, 0, -200, -20}, {600 + 720, 60 + 960, 240, 320}};
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    layout.ToLogical(x, y);
    EXPECT_EQ(x, c.lx) << c.x;
    EXPECT_EQ(y, c.ly) << c.y;
  }
}

}   // namespace
