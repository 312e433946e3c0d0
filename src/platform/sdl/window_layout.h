// Where the frame sits in the desktop window, and the two ways between a window point and a logical
// pixel: the mouse's clicks come in as window points, the gamepad's pointer goes out as one. Pure
// arithmetic, so that every scale, border and HiDPI ratio can be checked without a window.
#pragma once
#include <cstdint>

struct CWindowLayout {
  int factor = 1;                                // drawable pixels per logical pixel, a whole number
  int destX = 0, destY = 0;                      // the frame's top-left corner, in drawable pixels
  double pixelRatioX = 1.0, pixelRatioY = 1.0;   // drawable pixels per window coordinate (HiDPI: above 1)

  // The logical pixel under a window point; negative left of or above the frame.
  void ToLogical(int32_t& x, int32_t& y) const;
  // A window point that ToLogical takes back to the logical pixel (x, y), as near its middle as the
  // window's coordinates allow.
  void ToWindow(int32_t& x, int32_t& y) const;
};
