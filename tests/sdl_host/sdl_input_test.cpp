// SDL events become the window messages and virtual keys the game expects: keys, the mouse as the
// stylus, game controller buttons and stick, full-screen keys swallowed, quick presses kept. And the
// window: what it shows at any size a window system may give it, and the size it opens at. Every test
// leaves the window as it found it, so the tests pass in any order within one process.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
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

constexpr int kLogicalW = 240, kLogicalH = 320;
constexpr int kScale = 2;   // the window of every test but the one that opens it at other scales

void CreateGameWindow() {
  CreateWindowExW(0, WTEXT("Tidewar_CLASS"), WTEXT("Tidewar"), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                  nullptr);
}

// The one window the host opened.
SDL_Window* HostWindow() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  return nullptr;
}

class SdlInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("TIDEWAR_WINDOW_SCALE", std::to_string(kScale).c_str(), 1);
    // The dummy driver's window never has the focus, and SDL drops controller events without it. In the
    // environment rather than as a hint, so that it outlasts the display being closed and opened again.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = WTEXT("Tidewar_CLASS");
    RegisterClassW(&wc);
    CreateGameWindow();
    ASSERT_EQ(Host().OpenScreen(kLogicalW, kLogicalH, 0), 0) << SDL_GetError();
  }

  // Whatever a test changed goes back: the game's window (closing it destroys it), the window out of full
  // screen at its first size with its minimum, the display open at the first scale, and no message left.
  void TearDown() override {
    setenv("TIDEWAR_WINDOW_SCALE", std::to_string(kScale).c_str(), 1);
    if (!HostWindow()) {
      ASSERT_EQ(Host().OpenScreen(kLogicalW, kLogicalH, 0), 0) << SDL_GetError();
    }
    if (!MainWindow()) CreateGameWindow();
    SDL_Window* window = HostWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowMinimumSize(window, kLogicalW, kLogicalH);
    SDL_SetWindowSize(window, kLogicalW * kScale, kLogicalH * kScale);
    Mouse(SDL_MOUSEBUTTONUP, 0, 0);
    Drain(3);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, kLogicalW * kScale) << "the window was not given back its size";
    EXPECT_EQ(h, kLogicalH * kScale);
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

// A window of any size shows the frame only where it fits: smaller than one frame (a window system that
// ignores the minimum size, or none at all, lets the player make it so) the surface is left untouched,
// and once the window is large enough again the whole frame is back.
struct WindowSizeCase {
  const char* name;
  int w, h;
  bool shows;   // large enough for one frame
};

class SdlWindowSize : public SdlInput, public ::testing::WithParamInterface<WindowSizeCase> {
 protected:
  static uint32_t PixelAt(SDL_Surface* surface, int x, int y) {
    uint32_t p = 0;
    std::memcpy(&p, static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch) + size_t(x) * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(p, surface->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  }
};

TEST_P(SdlWindowSize, ShowsTheFrameOnlyWhereItFits) {
  const WindowSizeCase& c = GetParam();
  SDL_Window* window = HostWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowMinimumSize(window, 1, 1);
  SDL_SetWindowSize(window, c.w, c.h);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  ASSERT_EQ(surface->w, c.w);
  ASSERT_EQ(surface->h, c.h);
  ASSERT_EQ(surface->format->BytesPerPixel, 4);
  const uint32_t untouched = 0x123456;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x12, 0x34, 0x56));

  // The size change redraws the window; then a frame of one colour arrives.
  Drain(1);
  const uint32_t colour = 0xff8040;
  std::vector<uint32_t> frame(size_t(kLogicalW) * kLogicalH, colour);
  Host().Present(frame.data(), kLogicalW, kLogicalH, kLogicalW);
  surface = SDL_GetWindowSurface(window);
  if (c.shows) {
    EXPECT_EQ(PixelAt(surface, c.w / 2, c.h / 2), colour);
    EXPECT_EQ(PixelAt(surface, 0, 0), c.w == kLogicalW && c.h == kLogicalH ? colour : 0u);
    EXPECT_EQ(PixelAt(surface, c.w - 1, c.h - 1), c.w == kLogicalW && c.h == kLogicalH ? colour : 0u);
  } else {
    int touched = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) touched += PixelAt(surface, x, y) != untouched;
    EXPECT_EQ(touched, 0) << "pixels drawn into a window smaller than one frame";
  }

  // Large enough again: the whole frame, although it has not changed since.
  SDL_SetWindowSize(window, kLogicalW * kScale, kLogicalH * kScale);
  Drain(1);
  surface = SDL_GetWindowSurface(window);
  EXPECT_EQ(PixelAt(surface, kLogicalW * kScale / 2, kLogicalH * kScale / 2), colour);
  EXPECT_EQ(PixelAt(surface, 0, 0), colour);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SdlWindowSize,
                         ::testing::Values(WindowSizeCase{"OnePixel", 1, 1, false},
                                           WindowSizeCase{"OneColumnShort", 239, 320, false},
                                           WindowSizeCase{"OneRowShort", 240, 319, false},
                                           WindowSizeCase{"WideButShort", 2000, 100, false},
                                           WindowSizeCase{"ExactlyOneFrame", 240, 320, true},
                                           WindowSizeCase{"Normal", 500, 700, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window opens at the scale asked for, by the environment or by the game's settings (the
// environment wins), but never larger than the usable desktop, where its title bar would be off screen.
TEST_F(SdlInput, OpensAtTheScaleAskedForButNoLargerThanTheUsableDesktop) {
  struct Case {
    const char* name;
    const char* environment;   // TIDEWAR_WINDOW_SCALE, null for none
    int settingsScale;         // what the game's settings ask for, 0 for nothing
    int scale;                 // the scale expected, 0 for the largest that fits
  } cases[] = {
      {"environment 1", "1", 0, 1},
      {"environment 2", "2", 0, 2},
      {"environment 16", "16", 0, 0},
      {"environment 1000", "1000", 0, 0},
      {"settings 1", nullptr, 1, 1},
      {"settings 1000", nullptr, 1000, 0},
      {"environment 1 over settings 2", "1", 2, 1},
      {"nothing asked", nullptr, 0, 0},
  };
  SDL_Rect usable = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host().CloseScreen();
    if (c.environment) setenv("TIDEWAR_WINDOW_SCALE", c.environment, 1);
    else unsetenv("TIDEWAR_WINDOW_SCALE");
    ASSERT_EQ(Host().OpenScreen(kLogicalW, kLogicalH, c.settingsScale), 0) << SDL_GetError();
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(HostWindow(), &w, &h);
    EXPECT_LE(w, usable.w);
    EXPECT_LE(h, usable.h);
    EXPECT_EQ(w % kLogicalW, 0) << w << " x " << h << " is no whole scale";
    EXPECT_EQ(w * kLogicalH, h * kLogicalW) << w << " x " << h << " is no whole scale";
    if (c.scale) {
      EXPECT_EQ(w, kLogicalW * c.scale);
    } else {
      // The largest that fits: one more would not.
      EXPECT_TRUE(w + kLogicalW > usable.w || h + kLogicalH > usable.h) << w << " x " << h << " in "
                                                                       << usable.w << " x " << usable.h;
    }
  }
  Host().CloseScreen();   // TearDown opens it again at the usual scale
}

}  // namespace
