// For the desktop host's tests: where the gamepad's pointer stands, so that a test can steer it onto
// what it means to tap, as a player watching the screen would.
#pragma once

struct GamepadPointerProbe {
  int x, y;          // logical pixels
  bool visible;      // shown over the frame
  bool stylusDown;   // the trigger's or shoulder button's press has gone out, its release not yet
};

GamepadPointerProbe ProbeGamepadPointer();
