// The gamepad's pointer: how far the stick moves it in a given time, its dead zone and acceleration,
// the screen's edges, the trigger as the stylus, and when the pointer shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/gamepad_pointer.h"

namespace {

// Holds the stick at (sx, sy) for `ms` milliseconds in 33 ms frames on a screen too large to reach an
// edge; returns how far the pointer went in x and y.
void Push(int sx, int sy, uint32_t ms, double& dx, double& dy) {
  CGamepadPointer p;
  p.SetScreen(100000, 100000);
  const int x0 = p.X(), y0 = p.Y();
  uint32_t now = 1000;
  p.Advance(now);
  p.SetStick(0, sx, now);
  p.SetStick(1, sy, now);
  for (uint32_t t = 0; t < ms; t += 33) {
    now += 33;
    p.Advance(now);
  }
  dx = p.X() - x0;
  dy = p.Y() - y0;
}

struct PushCase {
  const char* name;
  int sx, sy;
  uint32_t ms;
  double minX, maxX, minY, maxY;   // logical pixels
};

class PointerPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(PointerPush, MovesTheExpectedDistance) {
  const PushCase& c = GetParam();
  double dx, dy;
  Push(c.sx, c.sy, c.ms, dx, dy);
  EXPECT_GE(dx, c.minX);
  EXPECT_LE(dx, c.maxX);
  EXPECT_GE(dy, c.minY);
  EXPECT_LE(dy, c.maxY);
}

const PushCase kPushCases[] = {
    // A full push crosses the 240-pixel width in about a second.
    {"FullRightForOneSecond", 32767, 0, 990, 200, 240, 0, 0},
    {"FullLeftForOneSecond", -32768, 0, 990, -240, -200, 0, 0},
    {"FullDownForHalfASecond", 0, 32767, 495, 0, 0, 80, 120},
    // A light push moves less than a radar cell (ten pixels) in a second: it can stop on any cell.
    {"LightPushForOneSecond", 11000, 0, 990, 1, 9, 0, 0},
    {"InsideTheDeadZone", 7000, -3500, 2000, 0, 0, 0, 0},
    // Diagonally at full deflection the speed is the same, shared between the axes.
    {"FullDiagonalForOneSecond", 23170, 23170, 990, 140, 170, 140, 170},
};

INSTANTIATE_TEST_SUITE_P(Stick, PointerPush, ::testing::ValuesIn(kPushCases),
                         [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

TEST(GamepadPointer, SpeedIsPerMillisecondNotPerFrame) {
  // The same second of full push in 33 ms frames and in 10 ms steps ends at the same place.
  CGamepadPointer a, b;
  a.SetScreen(100000, 100000);
  b.SetScreen(100000, 100000);
  a.Advance(0);
  b.Advance(0);
  a.SetStick(0, 32767, 0);
  b.SetStick(0, 32767, 0);
  for (uint32_t t = 33; t <= 990; t += 33) a.Advance(t);
  for (uint32_t t = 10; t <= 990; t += 10) b.Advance(t);
  EXPECT_NEAR(a.X(), b.X(), 2);
  // After the ramp a 33 ms frame at full push moves 0.24 px/ms x 33 ms.
  const int before = a.X();
  a.Advance(1023);
  EXPECT_EQ(a.X() - before, 8);
}

TEST(GamepadPointer, AFreshPushStartsSlowerThanAHeldOne) {
  EXPECT_LT(CGamepadPointer::Speed(32767, 0), CGamepadPointer::Speed(32767, CGamepadPointer::kRampMs) * 0.5);
  EXPECT_DOUBLE_EQ(CGamepadPointer::Speed(32767, CGamepadPointer::kRampMs), CGamepadPointer::kFullSpeed);
  EXPECT_EQ(CGamepadPointer::Speed(CGamepadPointer::kDeadZone, 1000), 0);
}

TEST(GamepadPointer, StaysOnTheScreen) {
  CGamepadPointer p;
  p.SetScreen(240, 320);
  EXPECT_EQ(p.X(), 120);
  EXPECT_EQ(p.Y(), 160);
  p.Advance(0);
  p.SetStick(0, -32768, 0);
  p.SetStick(1, -32768, 0);
  for (uint32_t t = 33; t < 5000; t += 33) p.Advance(t);
  EXPECT_EQ(p.X(), 0);
  EXPECT_EQ(p.Y(), 0);
  p.SetStick(0, 32767, 5000);
  p.SetStick(1, 32767, 5000);
  for (uint32_t t = 5033; t < 10000; t += 33) p.Advance(t);
  EXPECT_EQ(p.X(), 239);
  EXPECT_EQ(p.Y(), 319);
}

TEST(GamepadPointer, ALongStallDoesNotMakeItJump) {
  CGamepadPointer p;
  p.SetScreen(100000, 100000);
  p.Advance(0);
  p.SetStick(0, 32767, 0);
  p.Advance(500);
  const int x = p.X();
  p.Advance(10500);   // ten seconds without a frame
  EXPECT_LE(p.X() - x, int(CGamepadPointer::kFullSpeed * CGamepadPointer::kMaxStepMs) + 1);
}

TEST(GamepadPointer, TheTriggerHoldsTheStylusWithSomeDistanceBetweenPressAndRelease) {
  struct Step {
    const char* what;
    int trigger;
    bool shoulder;
    bool held;
  };
  const Step steps[] = {
      {"resting", 0, false, false},
      {"half way", 12000, false, false},
      {"pressed", 20000, false, true},
      {"eased off a little", 12000, false, true},
      {"let go", 4000, false, false},
      {"shoulder button", 0, true, true},
      {"shoulder and trigger", 30000, true, true},
      {"shoulder let go, trigger still down", 30000, false, true},
      {"both let go", 0, false, false},
  };
  CGamepadPointer p;
  for (const Step& s : steps) {
    p.SetTrigger(s.trigger, 0);
    p.SetShoulder(s.shoulder, 0);
    EXPECT_EQ(p.StylusHeld(), s.held) << s.what;
  }
}

TEST(GamepadPointer, ShowsWhileTheGamepadDrivesItAndHidesAfterThreeSecondsOrForTheMouse) {
  CGamepadPointer p;
  EXPECT_FALSE(p.Visible(0)) << "hidden until the gamepad is used";
  p.SetStick(0, 3000, 100);
  EXPECT_FALSE(p.Visible(100)) << "a drifting stick does not show it";
  p.SetStick(0, 20000, 200);
  p.Advance(200);
  p.SetStick(0, 0, 300);
  p.Advance(300);
  EXPECT_TRUE(p.Visible(200 + CGamepadPointer::kHideAfterMs - 1)) << "counted from the last push";
  EXPECT_FALSE(p.Visible(200 + CGamepadPointer::kHideAfterMs));
  p.SetTrigger(30000, 5000);
  EXPECT_TRUE(p.Visible(5000));
  p.Hide();
  EXPECT_FALSE(p.Visible(5001));
}

}   // namespace
