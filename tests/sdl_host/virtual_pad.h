// A virtual game controller for the desktop host's tests, opened by the host as it opens a real one and
// unplugged at the end; and its pointer steered the way a player watching the screen steers it: by where
// the pointer stands after each frame, never by how long a push should take.
#pragma once
#include <SDL.h>

#include <functional>

class VirtualPad {
 public:
  // `frame` runs the message loop once, as far as one game frame, and lets a little real time pass.
  explicit VirtualPad(std::function<void()> frame);
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Ready() const { return joystick != nullptr; }
  // Pulled out as a player pulls out a cable, with no frame run after it.
  void Unplug();
  void Axis(int axis, int value);
  void Button(int button, bool down);
  // A virtual controller's axes span the whole range, and its trigger rests at the bottom of it.
  void Trigger(bool down) { Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? 32767 : -32768); }
  void Stick(int x, int y);

  // Runs frames until `done` holds, for at most `seconds`; false when it never did.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10);
  // Steers the pointer onto the logical pixel (x, y), or within `tolerance` pixels of it in each
  // direction, pushing less the nearer it is, and lets go of the stick there; false when it did not get
  // there within `seconds`.
  bool SteerTo(int x, int y, int tolerance = 0, double seconds = 10);

 private:
  std::function<void()> frame;
  int index = -1;
  SDL_Joystick* joystick = nullptr;
};
