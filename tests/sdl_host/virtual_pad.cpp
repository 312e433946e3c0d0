#include "virtual_pad.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/sdl/gamepad_pointer.h"
#include "platform/sdl/sdl_host_probe.h"

VirtualPad::VirtualPad(std::function<void()> runFrame) : frame(std::move(runFrame)) {
  index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                    SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) return;
  frame();   // the controller arrives and is opened
  frame();
  // The host has opened it as a game controller; drive that very device.
  joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  if (!joystick) return;
  Trigger(false);
  frame();
}

VirtualPad::~VirtualPad() {
  if (index < 0) return;
  Unplug();
  frame();
  frame();
}

void VirtualPad::Unplug() {
  if (index >= 0) SDL_JoystickDetachVirtual(index);
  index = -1;
  joystick = nullptr;
}

void VirtualPad::Axis(int axis, int value) {
  SDL_JoystickSetVirtualAxis(joystick, axis, Sint16(value));
  SDL_JoystickUpdate();
}

void VirtualPad::Button(int button, bool down) {
  SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
  SDL_JoystickUpdate();
}

void VirtualPad::Stick(int x, int y) {
  Axis(SDL_CONTROLLER_AXIS_LEFTX, x);
  Axis(SDL_CONTROLLER_AXIS_LEFTY, y);
}

bool VirtualPad::RunUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    frame();
  }
  return true;
}

bool VirtualPad::SteerTo(int x, int y, int tolerance, double seconds) {
  auto near = [&](const GamepadPointerProbe& p) {
    return std::abs(p.x - x) <= tolerance && std::abs(p.y - y) <= tolerance;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    const bool reached = RunUntil(
        [&] {
          const GamepadPointerProbe p = ProbeGamepadPointer();
          const double ex = x - p.x, ey = y - p.y, distance = std::hypot(ex, ey);
          if (near(p)) return true;
          // The speed that would close the distance in a tenth of a second, at most full speed; the push
          // that gives it, by the pointer's squared response beyond the dead zone.
          const double speed = std::min(CGamepadPointer::kFullSpeed, distance / 100.0);
          const double push = std::min(
              32767.0, CGamepadPointer::kDeadZone + 1 +
                           std::sqrt(speed / CGamepadPointer::kFullSpeed) * (32767.0 - CGamepadPointer::kDeadZone));
          Stick(int(std::lround(push * ex / distance)), int(std::lround(push * ey / distance)));
          return false;
        },
        std::max(0.0, left));
    Stick(0, 0);
    // The push of the last frame may carry it one pixel on before the stick's rest arrives.
    frame();
    if (near(ProbeGamepadPointer())) return true;
    if (!reached || std::chrono::steady_clock::now() >= deadline) return false;
  }
}
