// The SDL2 host's clock and waits, opening and closing the window, and messages to the player.
// Does not support: running without a display (SDL's offscreen and dummy drivers only when
// SDL_VIDEODRIVER names them).
#include "platform/sdl/sdl_host_class.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/page_suspend.h"
#include "platform/web/web_clock.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/never_destroyed.h"

namespace {

// Whether SDL_VIDEODRIVER, a comma-separated list of driver names, names `driver`.
bool DriverRequested(const char* driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked) return false;
  const std::string list = asked;
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
    start = end + 1;
  }
  return false;
}

}   // namespace

#ifdef __EMSCRIPTEN__
uint32_t CSdlHost::Ticks() { return WebTicks(); }
void CSdlHost::SleepMs(uint32_t ms) { WebSleep(ms); }
// A page nobody sees stops its clock and its sound and runs no frame until it is shown again.
void CSdlHost::DisplaySuspended(bool suspended) { PageSuspend(suspended); }
#else
uint32_t CSdlHost::Ticks() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void CSdlHost::SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
#endif

int CSdlHost::OpenScreen(int w, int h, int settingsScale) {
  if (window) return 0;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window surface is the system's own shared-memory framebuffer, not a GL texture: presenting
  // a few changed rectangles then costs next to nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef __EMSCRIPTEN__
  // SDL would hand control to the browser inside its own calls (presenting, SDL_Delay); the game's
  // frame wait is where the page waits, and only there.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
  screenProblem.clear();
#ifdef __EMSCRIPTEN__
  // The page's game controllers start once a pad has shown up (PumpEvents).
  const Uint32 subsystems = SDL_INIT_VIDEO;
  padsStarted = false;
#else
  const Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
#endif
  if (SDL_Init(subsystems) != 0) {
    screenProblem = std::string("no display could be opened: ") + SDL_GetError();
    return 1;
  }
  // With no display to reach (no DISPLAY, a stale one, a session over SSH) SDL falls back to a driver
  // that shows nothing, and the game would run unseen until it is killed. Those drivers are for
  // whoever asks for them by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !DriverRequested(driver)) {
    screenProblem = std::string(
                        "no display could be opened: DISPLAY and WAYLAND_DISPLAY lead to none (SDL "
                        "would fall back to its \"") +
                    driver + "\" driver, which shows nothing)";
    SDL_Quit();
    return 1;
  }
  logicalW = w;
  logicalH = h;
  // TIDEWAR_WINDOW_SCALE in the environment, else the scale the game's settings ask for, else what fits.
  // Whichever it is, the window never grows past the usable desktop, where its title bar would be off
  // screen and it could not be moved back.
  int scale = std::getenv("TIDEWAR_WINDOW_SCALE") ? std::atoi(std::getenv("TIDEWAR_WINDOW_SCALE")) : 0;
  if (scale <= 0) scale = settingsScale;
  const int fits = FittingScale();
  if (scale <= 0) scale = fits > 0 ? fits : 2;
  if (fits > 0) scale = std::min(scale, fits);
  scale = std::clamp(scale, 1, 16);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
  // The canvas holds the logical frame pixel for pixel; the page scales it with CSS. A resizable or
  // HiDPI window would have SDL size the canvas after the page instead.
  scale = 1;
  flags = 0;
#endif
  window = SDL_CreateWindow("Tidewar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w * scale, h * scale, flags);
  if (!window) {
    screenProblem = std::string("could not create the window: ") + SDL_GetError();
    return 1;
  }
  SDL_SetWindowMinimumSize(window, w, h);
#ifndef __EMSCRIPTEN__
  fullScreen = CFullScreen();
  // The player's choice of the last run, with or without a window manager.
  if (startFullScreen) fullScreen.Toggle(window);
#endif
  shown.assign(size_t(w) * size_t(h), 0);
  needFullRedraw = true;
  pointer = CGamepadPointer();
  pointer.SetScreen(w, h);
  pointerVisible = padStylusDown = false;
  pointerDrawn = {0, 0, 0, 0};
  SDL_GameControllerEventState(SDL_ENABLE);
  return 0;
}

void CSdlHost::CloseScreen() {
  WriteFrameLog();
  for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
  controllers.clear();
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  SDL_Quit();
}

void CSdlHost::ShowMessage(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), window);
}

bool CSdlHost::DebugOutputEnabled() {
  static const bool enabled = std::getenv("TIDEWAR_DEBUG") != nullptr;
  return enabled;
}

int CSdlHost::FittingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 0;
  // Leave room for the window manager's decorations.
  int byW = (usable.w - 16) / logicalW, byH = (usable.h - 64) / logicalH;
  return std::max(1, std::min(byW, byH));
}

// The game object's destructor still asks it for the tick count.
CSdlHost& SdlHost() { return NeverDestroyed([] { return new CSdlHost; }); }

IHost& Host() { return SdlHost(); }

GamepadPointerProbe ProbeGamepadPointer() { return SdlHost().Probe(); }

bool CSdlHost::GetWindowChoices(int& scale, bool& fullScreenNow) {
#ifdef __EMSCRIPTEN__
  (void)scale;
  (void)fullScreenNow;
  return false;   // the page's own button and CSS
#else
  if (!window) return false;
  fullScreenNow = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // Full screen says nothing of the window's size: the scale stays as it was.
  if (!fullScreenNow) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    scale = std::max(1, std::min(ww / logicalW, wh / logicalH));
  }
  return true;
#endif
}
