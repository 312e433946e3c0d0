// The event records the window procedure hands to the input handlers.
#pragma once
#include <cstdint>

struct StylusEvent {
  int32_t code;   // 512 move, 513 down, 514 up, 515 double tap
  int32_t x;      // device coordinates
  int32_t y;
};

struct KeyEvent {
  int32_t code;   // 256 down, 257 up
  uint32_t virtualKey;
};
