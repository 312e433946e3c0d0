// A scaled copy of one frame of an alpha strip kept from one game frame to the next, with what it was
// made from, so that a ship standing still is not scaled again every frame.
#pragma once
#include <cstdint>
#include <memory>
#include "platform/gapi.h"

struct CScaledFrame {
  std::unique_ptr<CGapiSurface> surface;   // the copy, in the colour-over-alpha arrangement; null until made
  uint64_t pictureStamp = 0;               // the strip picture's stamp when it was made (0: nothing kept)
  uint32_t frameCount = 0;                 // the strip's frame count then (it sets the frame width)
  int32_t frame = 0;                       // the frame, counted from 0
  int32_t percent = 0;                     // the scale
};
