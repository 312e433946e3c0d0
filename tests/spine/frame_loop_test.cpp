// The frame loop on the headless host: pacing, the frame counter, the quit state, activation.
#include <gtest/gtest.h>

#include "app/winmain.h"
#include "platform/headless/headless_host.h"

namespace {

// No screen answers to this state, so a tick only paces, counts and presents, and the tests
// measure the loop alone.
constexpr int32_t kUnknownState = 0x123456;

// The tests share the one global game. Each test gets an open display and the same state, but the
// frame counter and the active flag carry over, so a test sets them or compares with a reading
// taken first.
class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game.display.gapiDisplay->IsOpen()) {
      ASSERT_EQ(game.display.gapiDisplay->OpenDisplay(0, nullptr, 240, 320, 0, 0, 0, 0), 0);
    }
    game.state = GameState(kUnknownState);
  }
};

TEST_F(FrameLoop, EveryFrameLastsAtLeast33MsAndPresentsOnce) {
  for (int i = 0; i < 3; ++i) {
    uint32_t before = GetTickCount();
    uint32_t presents = HeadlessHost().presentCount;
    EXPECT_EQ(game.Tick(), 0);
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x11 it still
    // gives 33.
    EXPECT_GE(GetTickCount() - before, 33u);
    EXPECT_EQ(HeadlessHost().presentCount, presents + 1);
  }
}

// 10000 is itself a counted value: 9999 goes to 10000, then 0, then 1, so a full cycle has 10001
// values.
TEST_F(FrameLoop, CounterRunsToTenThousandThenWraps) {
  game.frameCounter = 9999;
  game.Tick();
  EXPECT_EQ(game.frameCounter, 10000u);
  game.Tick();
  EXPECT_EQ(game.frameCounter, 0u);
  game.Tick();
  EXPECT_EQ(game.frameCounter, 1u);
}

TEST_F(FrameLoop, QuitStateNeitherWaitsNorCountsNorFlips) {
  game.state = GS_QUIT;
  uint32_t before = GetTickCount();
  uint32_t presents = HeadlessHost().presentCount;
  uint32_t counter = game.frameCounter;
  // The frame result is the state's own value, unlike the 0 of an ordinary frame; that is how the
  // caller learns that it must stop.
  EXPECT_EQ(game.Tick(), int32_t(GS_QUIT));
  EXPECT_EQ(GetTickCount(), before);
  EXPECT_EQ(HeadlessHost().presentCount, presents);
  EXPECT_EQ(game.frameCounter, counter);
}

TEST_F(FrameLoop, ActivationHidesTheTaskBarAndDeactivationGivesItBack) {
  // Static, so that the class is registered and the window created once per process, even if the
  // test is repeated.
  static uint16_t registered = RegisterWindowClass(nullptr);
  (void)registered;
  static HWND window =
      CreateWindowExW(WS_EX_TOPMOST, WTEXT("Tidewar_CLASS"), WTEXT("Tidewar"), WS_POPUP | WS_VISIBLE, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(FindWindowW(WTEXT("HHTaskbar"), nullptr), nullptr);

  WndProc(window, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(Shell().lastFullScreenFlags, DWORD(SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON));
  EXPECT_TRUE(Shell().taskBarVisible);
  EXPECT_EQ(game.active, 0);
  EXPECT_TRUE(game.display.gapiDisplay->IsSuspended());

  // Suspended: frames still run, but nothing is presented.
  uint32_t presents = HeadlessHost().presentCount;
  game.Tick();
  EXPECT_EQ(HeadlessHost().presentCount, presents);

  // Activated by a tap (wParam 2) counts as active.
  WndProc(window, WM_ACTIVATE, WA_CLICKACTIVE, 0);
  EXPECT_EQ(Shell().lastFullScreenFlags, DWORD(SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON));
  EXPECT_FALSE(Shell().taskBarVisible);
  EXPECT_EQ(game.active, 1);
  EXPECT_FALSE(game.display.gapiDisplay->IsSuspended());

  // Resume while already active does nothing to the display.
  game.display.gapiDisplay->SuspendDisplay();
  // The display was suspended directly, so game.active is still 1. Had this activation run the
  // whole resume, the display would no longer be suspended.
  WndProc(window, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(game.display.gapiDisplay->IsSuspended());
  game.display.gapiDisplay->ResumeDisplay();

  // Suspend has no such guard and suspends again.
  game.Suspend(window);
  game.Suspend(window);
  EXPECT_EQ(game.active, 0);
  // One Resume undoes both suspends: activity is a flag, not a nesting count.
  game.Resume(window);
  EXPECT_EQ(game.active, 1);
}

TEST(Threads, SuspendedThreadRunsOnlyAfterResume) {
  // Static, so that the thread function can use it without a capture; only a lambda without
  // captures converts to a plain function pointer.
  static std::atomic<int> ran{0};
  HANDLE t = CreateThread(
      nullptr, 0,
      [](void*) -> DWORD {
        ran = 1;
        return 7;
      },
      nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(t, nullptr);
  // The 50 ms give a thread that wrongly started at once the time to set the flag before it is
  // read.
  EXPECT_EQ(WaitForSingleObject(t, 50), DWORD(WAIT_TIMEOUT));
  EXPECT_EQ(ran.load(), 0);
  EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_ABOVE_NORMAL));
  EXPECT_EQ(ThreadPriorityOf(t), 2u);
  ResumeThread(t);
  // Waiting for the thread's end before reading the flag makes the result certain, however late
  // the thread is scheduled.
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(ran.load(), 1);
  EXPECT_TRUE(CloseHandle(t));
}

TEST(ModuleName, ReportedWithBackslashesAndTruncatedSafely) {
  WCHAR buffer[4096];
  DWORD n = GetModuleFileNameW(nullptr, buffer, 4096);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(buffer[0], WCHAR('\\'));
  for (DWORD i = 0; i < n; ++i) EXPECT_NE(buffer[i], WCHAR('/'));
  WCHAR tiny[4];
  // A full buffer reports its own size: of 4 characters, three hold the start of the path and the
  // last is the terminator.
  EXPECT_EQ(GetModuleFileNameW(nullptr, tiny, 4), 4u);
  EXPECT_EQ(tiny[3], 0);
}

}   // namespace
