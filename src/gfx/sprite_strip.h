// An animated element: one image holding frameCount frames side by side, positioned by the settings.
#pragma once
#include <cstdint>
#include "platform/gapi.h"

struct CSpriteStrip {
  CGapiSurface* surface = nullptr;
  uint32_t frameCount = 0;
  int32_t frame = 0;        // counted from 1
  int32_t x = 0;
  int32_t y = 0;
  int32_t countdown = 0;
  RECT hitRect = {0, 0, 0, 0};
};
