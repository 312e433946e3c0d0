#include "platform/sdl/window_layout.h"

#include <cmath>

namespace {

int32_t ToLogicalAxis(int32_t window, double ratio, int dest, int factor) {
  return int32_t(std::floor((double(window) * ratio - dest) / factor));
}

int32_t ToWindowAxis(int32_t logical, double ratio, int dest, int factor) {
  // The window point nearest the middle of the pixel's block lies inside it whenever one window
  // coordinate spans at most half a block; otherwise the first window point at or after the block's
  // start does, as long as the block is at least one window coordinate wide (always with a whole HiDPI
  // ratio; with a fractional one, a pixel the window's coordinates step over cannot be hit by the mouse
  // either, and the pointer goes to the next one).
  const double start = double(dest) + double(logical) * factor;
  const int32_t middle = int32_t(std::floor((start + factor / 2.0) / ratio));
  if (ToLogicalAxis(middle, ratio, dest, factor) == logical) return middle;
  return int32_t(std::ceil(start / ratio));
}

}   // namespace

void CWindowLayout::ToLogical(int32_t& x, int32_t& y) const {
  x = ToLogicalAxis(x, pixelRatioX, destX, factor);
  y = ToLogicalAxis(y, pixelRatioY, destY, factor);
}

void CWindowLayout::ToWindow(int32_t& x, int32_t& y) const {
  x = ToWindowAxis(x, pixelRatioX, destX, factor);
  y = ToWindowAxis(y, pixelRatioY, destY, factor);
}
