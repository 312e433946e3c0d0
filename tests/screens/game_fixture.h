// The game object of this process, started once from the generated assets and brought to the main
// menu; each test then sets the members it needs. Frames are run with CGame::Tick on the headless host
// and read back from its last presented frame.
#pragma once
#include <gtest/gtest.h>

#include "app/winmain.h"
#include "harness.h"
#include "platform/files.h"
#include "platform/headless/headless_host.h"

class GameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;

  // Runs n frames.
  static void Frames(int n);
  static Image Frame();   // the last presented frame
  // Writes the last presented frame to $TIDEWAR_SCREENS_SHOTS/<name>.png when that is set, for looking.
  static void Keep(const std::string& name);
  static void Stylus(int32_t code, int x, int y);
  static void Key(int32_t code, uint32_t virtualKey);

  static HWND window;
  static bool ready;   // start-up succeeded
};
