// The message loop: every pending message is handled before the next frame, and the quit state ends
// the loop through the frame result, with the shutdown run before the loop returns.
#include <gtest/gtest.h>

#include <vector>

#include "app/winmain.h"
#include "platform/headless/headless_host.h"

namespace {

TEST(MessageLoop, PendingMessagesAreHandledBeforeTheNextFrameAndQuitStateEndsTheLoop) {
  RegisterWindowClass(nullptr);
  HWND window =
      CreateWindowExW(WS_EX_TOPMOST, WTEXT("Tidewar_CLASS"), WTEXT("Tidewar"), WS_POPUP | WS_VISIBLE, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  if (!game.display.gapiDisplay->IsOpen()) {
    ASSERT_EQ(game.display.gapiDisplay->OpenDisplay(0, nullptr, 240, 320, 0, 0, 0, 0), 0);
  }
  game.state = GameState(0x123456);   // a state without a screen: frames only pace, count and flip

  int pumps = 0;
  std::vector<int> pendingAtPump;
  std::vector<POINT> stylusAtFrame;
  HeadlessHost().SetPresentHook([&] { stylusAtFrame.push_back(game.stylusPos); });
  HeadlessHost().SetPumpHook([&] {
    pendingAtPump.push_back(PendingMessageCount());
    ++pumps;
    if (pumps == 1) {
      PostMessageW(window, WM_LBUTTONDOWN, 0, MakePointParam(10, 20));
      PostMessageW(window, WM_LBUTTONDOWN, 0, MakePointParam(30, 40));
    } else if (pumps == 3) {
      game.state = GS_QUIT;
    }
  });

  int status = RunMessageLoop();
  HeadlessHost().SetPumpHook(nullptr);
  HeadlessHost().SetPresentHook(nullptr);

  EXPECT_EQ(status, 0);
  for (int pending : pendingAtPump) EXPECT_EQ(pending, 0);
  // Both taps were handled before the first frame; the second overwrote the first.
  ASSERT_FALSE(stylusAtFrame.empty());
  EXPECT_EQ(stylusAtFrame[0].x, 30);
  EXPECT_EQ(stylusAtFrame[0].y, 40);
  // The quit state ended the loop without WM_QUIT, and the shutdown ran before the loop returned.
  EXPECT_EQ(game.state, GS_SETUP);
  EXPECT_FALSE(game.display.gapiDisplay->IsOpen());
  EXPECT_EQ(game.board.cells, nullptr);
  EXPECT_EQ(WaitForSingleObject(game.audioThread, 0), DWORD(WAIT_OBJECT_0));
}

}   // namespace
