// An animated element: one image holding frameCount frames side by side, positioned by the settings.
#pragma once
#include <cstdint>
#include "platform/gapi.h"

struct CSpriteStrip {
  CGapiSurface* surface = nullptr;
  uint32_t frameCount = 0;
  int32_t frame = 0;   // counted from 1
  int32_t x = 0;
  int32_t y = 0;
  int32_t countdown = 0;
  RECT hitRect = {0, 0, 0, 0};
};

// A tapped button shows its pressed frame (2) for `frames` frames before the press acts.
inline void PressButton(CSpriteStrip& button, int32_t frames) {
  button.frame = 2;
  button.countdown = frames;
}

// Counts a pressed button's frames down. Once they have run out the button shows frame 1 again and the
// result is true: the press acts now.
inline bool ButtonPressEnds(CSpriteStrip& button) {
  if (button.frame != 2) return false;
  if (button.countdown > 0) {
    button.countdown -= 1;
    return false;
  }
  button.frame = 1;
  return true;
}
