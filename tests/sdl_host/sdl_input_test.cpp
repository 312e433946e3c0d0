// SDL events become the window messages and virtual keys the game expects: keys, the mouse as the
// stylus, game controller buttons and stick, full-screen keys swallowed, quick presses kept.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/gapi.h"
#include "platform/host.h"
#include "platform/winsys.h"

namespace {

std::vector<MSG> g_received;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message >= WM_KEYDOWN || message == WM_ACTIVATE || message == WM_QUIT)
    g_received.push_back({window, message, wParam, lParam, 0});
  return 0;
}

class SdlInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("TIDEWAR_WINDOW_SCALE", "2", 1);
    // The dummy driver's window never has the focus, and SDL drops controller events without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = WTEXT("Tidewar_CLASS");
    RegisterClassW(&wc);
    CreateWindowExW(0, WTEXT("Tidewar_CLASS"), WTEXT("Tidewar"), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                    nullptr);
    ASSERT_EQ(Host().OpenScreen(240, 320), 0) << SDL_GetError();
  }

  // Runs the message loop as the game does until the queue is empty, as many times as asked; each
  // empty queue is where a frame would run.
  std::vector<MSG> Drain(int frames = 1) {
    g_received.clear();
    MSG msg;
    for (int f = 0; f < frames; ++f)
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) g_received.push_back(msg);
        else DispatchMessageW(&msg);
      }
    return g_received;
  }

  static void Key(SDL_Keycode key, bool down, Uint16 mod = 0) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }

  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e = {};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
};

TEST_F(SdlInput, KeysBecomeTheHardwareKeysVirtualCodes) {
  struct Case { SDL_Keycode key; UINT vk; } cases[] = {
      {SDLK_UP, VK_UP}, {SDLK_DOWN, VK_DOWN}, {SDLK_LEFT, VK_LEFT}, {SDLK_RIGHT, VK_RIGHT},
      {SDLK_RETURN, VK_RETURN}, {SDLK_SPACE, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
      {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_BACKSPACE, VK_ESCAPE}, {SDLK_TAB, VK_TAB}, {SDLK_p, 'P'},
      {SDLK_1, '1'}, {SDLK_3, '3'}};
  for (const Case& c : cases) {
    Key(c.key, true);
    auto got = Drain(2);
    Key(c.key, false);
    auto up = Drain(2);
    ASSERT_EQ(got.size(), 1u) << c.key;
    EXPECT_EQ(got[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(got[0].wParam, c.vk);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].message, UINT(WM_KEYUP));
  }
  GDKEYLIST keys = DesktopKeyList();
  EXPECT_EQ(keys.vkA, UINT(VK_RETURN));
  EXPECT_EQ(keys.vkB, UINT(VK_ESCAPE));
}

TEST_F(SdlInput, FullScreenKeysNeverReachTheGame) {
  Key(SDLK_F11, true);
  Key(SDLK_F11, false);
  Key(SDLK_RETURN, true, KMOD_LALT);
  Key(SDLK_RETURN, false, KMOD_LALT);
  EXPECT_TRUE(Drain(3).empty());
}

TEST_F(SdlInput, AQuickPressAndReleaseAreSeenByDifferentFrames) {
  Key(SDLK_DOWN, true);
  Key(SDLK_DOWN, false);
  auto first = Drain(1);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].message, UINT(WM_KEYDOWN));
  auto second = Drain(1);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].message, UINT(WM_KEYUP));
}

TEST_F(SdlInput, TheMouseIsTheStylusInLogicalCoordinates) {
  Mouse(SDL_MOUSEMOTION, 50, 50);   // not pressed: a stylus does not move in the air
  EXPECT_TRUE(Drain(2).empty());
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  Mouse(SDL_MOUSEMOTION, 120, 210);
  auto down = Drain(1);
  ASSERT_EQ(down.size(), 2u);
  EXPECT_EQ(down[0].message, UINT(WM_LBUTTONDOWN));
  EXPECT_EQ(down[1].message, UINT(WM_MOUSEMOVE));
  POINT p = {LoWordSigned(down[0].lParam), HiWordSigned(down[0].lParam)};
  Host().DeviceToLogical(p.x, p.y);   // the window shows the frame at x2
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 100);
  Mouse(SDL_MOUSEBUTTONUP, 120, 210);
  auto up = Drain(2);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].message, UINT(WM_LBUTTONUP));
}

TEST_F(SdlInput, GameControllerButtonsAndStickAreTheKeys) {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  Drain(2);   // the controller arrives and is opened
  // The host has opened it as a game controller; drive that very device.
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(joystick, nullptr);
  struct Case { int button; UINT vk; } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, VK_RETURN}, {SDL_CONTROLLER_BUTTON_B, VK_ESCAPE},
      {SDL_CONTROLLER_BUTTON_X, VK_TAB}, {SDL_CONTROLLER_BUTTON_START, 'P'},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT}};
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualButton(joystick, c.button, 1);
    SDL_JoystickUpdate();
    auto down = Drain(2);
    SDL_JoystickSetVirtualButton(joystick, c.button, 0);
    SDL_JoystickUpdate();
    auto up = Drain(2);
    ASSERT_EQ(down.size(), 1u) << "button " << c.button;
    EXPECT_EQ(down[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(down[0].wParam, c.vk);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].message, UINT(WM_KEYUP));
  }
  // The left stick pushed right, then back to rest.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  SDL_JoystickUpdate();
  auto right = Drain(2);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickUpdate();
  auto rest = Drain(2);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(right[0].wParam, UINT(VK_RIGHT));
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].message, UINT(WM_KEYUP));
  SDL_JoystickDetachVirtual(index);
}

TEST_F(SdlInput, ClosingTheWindowEndsTheLoopThroughTheQuitMessage) {
  SDL_Event e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  auto got = Drain(1);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().message, UINT(WM_QUIT));
}

}  // namespace
