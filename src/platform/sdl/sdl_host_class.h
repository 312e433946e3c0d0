// The SDL2 host, for players. Supports: one real window titled "Tidewar" showing the back buffer scaled by
// the largest whole factor that fits (crisp pixels, centred, black around it; only what changed is copied), resizing, full screen
// (F11, Alt+Enter), HiDPI, the mouse as the stylus, the keyboard and hot-plugged game controllers as the
// hardware keys, the gamepad's left stick as a pointer drawn over the frame and its right trigger (or
// right shoulder button) as the stylus at it, focus changes as activation. SDL is initialised only when
// the display opens.
// Does not support: more than one window, touch screens as anything but a mouse, running without a
// display (SDL's offscreen and dummy drivers only when SDL_VIDEODRIVER names them).
// In a web page (emscripten) it draws into the page's canvas at scale 1, the page scaling it; its clock
// and waits are the page's (src/platform/web/web_clock.h), touches come as SDL's mouse from touch, and
// full screen is the page's.
//
// Its jobs, one file each: sdl_host.cpp (the clock, opening and closing the window, messages),
// sdl_present.cpp (the window's pixels), sdl_input.cpp (SDL's events as window messages), beside
// window_layout, full_screen and gamepad_pointer. Only these files see this class.
#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host.h"
#ifndef __EMSCRIPTEN__
#include "platform/sdl/full_screen.h"
#endif
#include "platform/sdl/gamepad_pointer.h"
#include "platform/sdl/sdl_host_probe.h"
#include "platform/sdl/window_layout.h"
#include "platform/winsys.h"

class CSdlHost : public IHost {
 public:
  uint32_t Ticks() override;
  void SleepMs(uint32_t ms) override;
#ifdef __EMSCRIPTEN__
  void DisplaySuspended(bool suspended) override;
#endif
  int OpenScreen(int w, int h, int settingsScale) override;
  std::string ScreenProblem() const override { return screenProblem; }
  void CloseScreen() override;

  // Presents only what changed since the last frame: the window surface keeps the rest, and copying
  // a few small rectangles instead of the whole scaled frame keeps an idle game nearly free. Where the
  // caller says what changed, nothing else is compared.
  void Present(const uint32_t* pixels, int w, int h, int stride, const RECT* said, int count) override;

  void DeviceToLogical(int32_t& x, int32_t& y) override;
  void ShowMessage(const std::string& caption, const std::string& text) override;
  bool DebugOutputEnabled() override;
  void PumpEvents() override;
  void SetStartFullScreen(bool on) override { startFullScreen = on; }
  bool GetWindowChoices(int& scale, bool& fullScreen) override;
  GamepadPointerProbe Probe() const { return {pointer.X(), pointer.Y(), pointerVisible, padStylusDown}; }

 private:
  // With TIDEWAR_FRAME_LOG=FILE the host records when each frame was presented and writes the
  // intervals in milliseconds when the display closes (for the desktop measurements).
  void WriteFrameLog();

  // The largest scale whose window fits the usable desktop, at least 1; 0 when the desktop's size is
  // not known.
  int FittingScale();

  bool Layout();
  // Copies logical rectangles of the shown frame into the window surface, each pixel a factor x factor
  // block, and updates those parts of the window. A window smaller than one frame (a window manager that
  // does not hold the minimum size, or none at all) shows nothing until it is large enough again, and no
  // copy ever reaches past the surface's edges.
  void Blit(const std::vector<SDL_Rect>& rects);

  CWindowLayout WindowLayout() const { return {factor, dest.x, dest.y, pixelRatioX, pixelRatioY}; }

  // Where the pointer is to be drawn, in logical pixels; empty while it is hidden.
  SDL_Rect PointerRect() const;

  // A pointer that moved, showed or hid is redrawn even when the frame did not change: its old place
  // from the frame shown, its new place over it.
  void AddPointerRects(std::vector<SDL_Rect>& changed) const;

  // Draws the pointer on the window surface, never into the frame or `shown`, so that what the game
  // drew and what it captures stay its own. At the window's scale, and cut off at the frame's edges
  // rather than drawn on the black around it.
  void DrawPointer(SDL_Surface* surface);

  // The player has taken up the mouse. Hidden at once, so that a redraw among the same events leaves it
  // out too.
  void HidePointer();

  // The pointer's logical pixel as a window point, as the mouse would give it there.
  LPARAM PointerParam();

  // The trigger or shoulder button held is the stylus down at the pointer, and the pointer moved while
  // it is held a drag. The window system's queue keeps a move from hiding the press from the frame.
  void SendGamepadStylus();

  // SDL keeps what it learnt of each controller it opened (its mapping, its names) until its controller
  // support is shut down, some 1.5 KB a pad: a loose cable that plugs and unplugs all day would grow the
  // game without end. With no pad left there is nothing to lose by starting that support afresh.
  void RestartControllers();
#ifdef __EMSCRIPTEN__
  // The page's controllers start once its watch has seen a pad, and stop with the last pad gone: a
  // browser polls the pads all the time that a page listens for them (pad_watch.h).
  void StartControllersOnPad();
  bool padsStarted = false;
#endif

  // The whole window again: after a resize, an exposure or a change of full screen.
  void Redraw();

  // Posts a window message to the game's window. How quick presses and bursts reach the frames is the
  // window system's queue's rule, the same for every host.
  void Emit(UINT message, WPARAM wParam, LPARAM lParam);

  void PostKey(UINT message, UINT vk);
  static UINT KeyCode(SDL_Keycode key);
  static UINT ButtonCode(uint8_t button);
  void ToggleFullScreen();
  void Translate(const SDL_Event& e);

  SDL_Window* window = nullptr;
#ifndef __EMSCRIPTEN__
  CFullScreen fullScreen;
#endif
  bool startFullScreen = false;   // the player's choice of the last run
  std::string screenProblem;     // why the screen could not be opened
  std::vector<uint32_t> shown;   // the frame the window shows, logical pixels
  bool needFullRedraw = true;
  std::vector<SDL_GameController*> controllers;
  int logicalW = 240, logicalH = 320;
  int factor = 1;
  double pixelRatioX = 1.0, pixelRatioY = 1.0;
  SDL_Rect dest = {0, 0, 240, 320};
  bool buttonHeld = false;
  // The page's focus (a desktop window's follows activation): lost, given back (and when), and a click
  // that gave it back, whose release is swallowed with it.
  bool pageUnfocused = false, focusReturned = false, focusClick = false;
  uint32_t focusReturnedAt = 0;
  static constexpr uint32_t kFocusClickMs = 500;   // a press this soon after the focus came back gave it
  CGamepadPointer pointer;
  bool pointerVisible = false;            // as of the last PumpEvents
  SDL_Rect pointerDrawn = {0, 0, 0, 0};   // where the window surface shows the pointer, logical pixels
  bool padStylusDown = false;             // the gamepad's stylus press has been sent, its release not yet
  int padSentX = 0, padSentY = 0;         // the pointer's position the gamepad's stylus last went out with
  const char* frameLog = std::getenv("TIDEWAR_FRAME_LOG");
  std::vector<std::chrono::steady_clock::time_point> presentTimes;
};

// The one desktop host.
CSdlHost& SdlHost();
