// The SDL2 host's input: SDL's events turned into the window messages and virtual keys the game
// expects (the mouse as the stylus, the keyboard and game controllers as the hardware keys, the left
// stick's pointer and the right trigger as the stylus at it, focus as activation, F11 and Alt+Enter as
// full screen). Does not support: touch as anything but SDL's mouse, more than the left button.
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/sdl/sdl_host_class.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/pad_watch.h"
#endif

void CSdlHost::PumpEvents() {
  if (!window) return;
  // The pointer first goes as far as the stick has pushed it since the last call; what the events
  // change counts from now.
  pointer.Advance(Ticks());
#ifdef __EMSCRIPTEN__
  StartControllersOnPad();
#endif
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
  SendGamepadStylus();
  pointerVisible = pointer.Visible(Ticks());
}

void CSdlHost::HidePointer() {
  pointer.Hide();
  pointerVisible = false;
}

LPARAM CSdlHost::PointerParam() {
  int32_t x = pointer.X(), y = pointer.Y();
  if (Layout()) WindowLayout().ToWindow(x, y);
  return MakePointParam(x, y);
}

void CSdlHost::SendGamepadStylus() {
  HWND main = MainWindow();
  if (!main) return;
  const bool held = pointer.StylusHeld();
  if (held != padStylusDown) {
    padStylusDown = held;
    padSentX = pointer.X();
    padSentY = pointer.Y();
    Emit(held ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, PointerParam());
  } else if (held && (pointer.X() != padSentX || pointer.Y() != padSentY)) {
    padSentX = pointer.X();
    padSentY = pointer.Y();
    Emit(WM_MOUSEMOVE, 0, PointerParam());
  }
}

void CSdlHost::RestartControllers() {
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
#ifdef __EMSCRIPTEN__
  // No pad left: the page watches for one again instead, and SDL no longer listens.
  padsStarted = false;
  PadWatchAgain();
#else
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) SDL_GameControllerEventState(SDL_ENABLE);
#endif
}

#ifdef __EMSCRIPTEN__
void CSdlHost::StartControllersOnPad() {
  if (padsStarted || !PadWatchSawPad(Ticks())) return;
  // SDL finds the pads the browser shows and queues their SDL_CONTROLLERDEVICEADDED. A browser without
  // gamepads is not asked again.
  padsStarted = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) SDL_GameControllerEventState(SDL_ENABLE);
}
#endif

void CSdlHost::Emit(UINT message, WPARAM wParam, LPARAM lParam) {
  if (HWND main = MainWindow()) PostMessageW(main, message, wParam, lParam);
}

void CSdlHost::PostKey(UINT message, UINT vk) { Emit(message, vk, 0); }

UINT CSdlHost::KeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return VK_RETURN;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE: return VK_ESCAPE;
    case SDLK_TAB: return VK_TAB;
    default: break;
  }
  if (key >= SDLK_0 && key <= SDLK_9) return UINT('0' + (key - SDLK_0));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return UINT('1' + (key - SDLK_KP_1));
  if (key == SDLK_KP_0) return '0';
  if (key >= SDLK_a && key <= SDLK_z) return UINT('A' + (key - SDLK_a));
  if (key >= SDLK_F1 && key <= SDLK_F12) return UINT(VK_F1 + (key - SDLK_F1));
  return 0;
}

UINT CSdlHost::ButtonCode(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return VK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return VK_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return VK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return VK_RIGHT;
    case SDL_CONTROLLER_BUTTON_A: return VK_RETURN;
    case SDL_CONTROLLER_BUTTON_B: return VK_ESCAPE;
    case SDL_CONTROLLER_BUTTON_X: return VK_TAB;
    case SDL_CONTROLLER_BUTTON_START: return 'P';
    default: return 0;
  }
}

void CSdlHost::ToggleFullScreen() {
#ifdef __EMSCRIPTEN__
  // The page goes full screen as a whole (its button does the same), so that it keeps scaling the canvas.
  EM_ASM({ if (Module.tidewarToggleFullScreen) Module.tidewarToggleFullScreen(); });
#else
  fullScreen.Toggle(window);
#endif
}

void CSdlHost::Translate(const SDL_Event& e) {
  HWND main = MainWindow();
  switch (e.type) {
    case SDL_QUIT:
      if (main) DestroyWindow(main);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (main) DestroyWindow(main);
#ifdef __EMSCRIPTEN__
      // A page is the game's screen for as long as it can be seen, whichever window has the focus:
      // only a hidden page (minimised, another tab) is a deactivation. A click that brings the focus
      // back only brings the focus back.
      } else if (e.window.event == SDL_WINDOWEVENT_SHOWN) {
        if (main) Emit(WM_ACTIVATE, WA_ACTIVE, 0);
      } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        if (main) Emit(WM_ACTIVATE, WA_INACTIVE, 0);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        pageUnfocused = true;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focusReturned = pageUnfocused;
        focusReturnedAt = Ticks();
        pageUnfocused = false;
#else
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        if (main) Emit(WM_ACTIVATE, WA_ACTIVE, 0);
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        if (main) Emit(WM_ACTIVATE, WA_INACTIVE, 0);
#endif
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        Redraw();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      HidePointer();
      // The browser gives the focus for the click that asks for it, just before or just after its
      // press reaches us.
      if (focusReturned && Ticks() - focusReturnedAt >= kFocusClickMs) focusReturned = false;
      if (e.button.button == SDL_BUTTON_LEFT && (pageUnfocused || focusReturned)) {
        focusClick = true;   // its release goes too
        pageUnfocused = focusReturned = false;
        break;
      }
      if (e.button.button == SDL_BUTTON_LEFT && main) {
        buttonHeld = true;
        Emit(WM_LBUTTONDOWN, 0, MakePointParam(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && focusClick) {
        focusClick = false;
        break;
      }
      if (e.button.button == SDL_BUTTON_LEFT && main) {
        buttonHeld = false;
        Emit(WM_LBUTTONUP, 0, MakePointParam(e.button.x, e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      HidePointer();
      // A stylus only moves while it touches the screen.
      if (buttonHeld && main) Emit(WM_MOUSEMOVE, 0, MakePointParam(e.motion.x, e.motion.y));
      break;
    case SDL_KEYDOWN: {
      SDL_Keycode key = e.key.keysym.sym;
      bool alt = e.key.keysym.mod & KMOD_ALT;
      // Full screen is the host's: these keys never reach the game, where any key counts.
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        if (!e.key.repeat) ToggleFullScreen();
        break;
      }
      if (UINT vk = KeyCode(key)) PostKey(WM_KEYDOWN, vk);
      break;
    }
    case SDL_KEYUP: {
      SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_F11 || ((e.key.keysym.mod & KMOD_ALT) && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) break;
      if (UINT vk = KeyCode(key)) PostKey(WM_KEYUP, vk);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < controllers.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers[i])) == e.cdevice.which) {
          SDL_GameControllerClose(controllers[i]);
          controllers.erase(controllers.begin() + long(i));
          break;
        }
      }
      // A pad unplugged with the trigger held lifts the stylus (unless another pad holds it), and its
      // stick stops pushing; the other pads' go on.
      pointer.RemovePad(e.cdevice.which);
      SendGamepadStylus();
      if (controllers.empty()) RestartControllers();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) {
        pointer.SetShoulder(e.cbutton.which, e.type == SDL_CONTROLLERBUTTONDOWN, Ticks());
        SendGamepadStylus();
      } else if (UINT vk = ButtonCode(e.cbutton.button)) {
        PostKey(e.type == SDL_CONTROLLERBUTTONDOWN ? WM_KEYDOWN : WM_KEYUP, vk);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      // The left stick moves the pointer (the D-pad is the arrows); the right trigger is the stylus.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        pointer.SetStick(e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1, e.caxis.value, Ticks());
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        pointer.SetTrigger(e.caxis.which, e.caxis.value, Ticks());
        SendGamepadStylus();
      }
      break;
    default: break;
  }
}
