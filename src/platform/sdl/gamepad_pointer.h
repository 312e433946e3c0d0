// The gamepad's pointer: the left stick moves it over the logical screen, the right trigger (or the
// right shoulder button) is the stylus held down at it. Pure arithmetic on stick values and
// milliseconds, so that the host only feeds it events and the clock.
#pragma once
#include <cstdint>

class CGamepadPointer {
 public:
  // Stick and trigger values as game controllers report them: axes -32768 ... 32767, triggers 0 ... 32767.
  static constexpr int kDeadZone = 8000;           // a resting stick drifts below this
  static constexpr double kFullSpeed = 0.24;       // logical pixels per millisecond at full deflection
  static constexpr uint32_t kRampMs = 200;         // a fresh push starts slower and reaches full speed
  static constexpr double kRampStart = 0.4;        // ... from this share of it
  static constexpr uint32_t kMaxStepMs = 100;      // a stalled frame does not make the pointer jump
  static constexpr uint32_t kHideAfterMs = 3000;   // without gamepad input the pointer hides
  static constexpr int kTriggerDown = 16000, kTriggerUp = 8000;

  // The logical screen the pointer stays on; it starts in its middle.
  void SetScreen(int width, int height);
  // axis 0 is x (right positive), 1 is y (down positive).
  void SetStick(int axis, int value, uint32_t nowMs);
  // Trigger and shoulder button; the stylus is held while either is.
  void SetTrigger(int value, uint32_t nowMs);
  void SetShoulder(bool down, uint32_t nowMs);
  bool StylusHeld() const { return triggerHeld || shoulderHeld; }

  // Moves the pointer by the stick over the time since the last call. True when the whole-pixel
  // position changed.
  bool Advance(uint32_t nowMs);
  int X() const { return int(x); }
  int Y() const { return int(y); }

  // Shown while the gamepad drives it; hidden by the mouse or by kHideAfterMs without gamepad input.
  bool Visible(uint32_t nowMs) const;
  void Hide() { shown = false; }

  // Speed in logical pixels per millisecond for a stick deflection (its length, 0 ... 32767) held
  // for `heldMs`.
  static double Speed(double deflection, uint32_t heldMs);

 private:
  void Touch(uint32_t nowMs);

  int width = 240, height = 320;
  double x = 120, y = 160;
  int stick[2] = {0, 0};
  bool triggerHeld = false, shoulderHeld = false;
  bool shown = false;
  bool advanced = false;   // lastMs holds a time
  uint32_t lastMs = 0, lastInputMs = 0, pushStartMs = 0;
  bool pushing = false;
};
