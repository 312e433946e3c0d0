// Small solid models of the five ships and an orthographic renderer for them, so that
// every view of a ship (the twelve end-on column views, broadside, harbour, end screens,
// menu art) shows the same vessel.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace artgen {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// A vertical prism: footprint polygon (counter-clockwise seen from above, x forward,
// y to port) extruded from z0 to z1.
struct Prism {
  std::vector<std::pair<double, double>> foot;
  double z0 = 0, z1 = 1;
  uint32_t colour = 0x808080;
  int texture = 0;   // 0 plain, 1 hull plating, 2 deck planks, 3 glass, 4 wake
  double alpha = 1.0;
  int order = 0;   // 0 hull layers (drawn first, in list order), 1 deck items (depth sorted)
};

struct ShipModel {
  double length = 0, beam = 0;
  std::vector<Prism> parts;
};

// type 0 carrier, 1 battleship, 2 frigate, 3 submarine, 4 minesweeper; length in
// picture pixels at 100 per cent (one cell is 27 pixels long).
ShipModel BuildShip(int type, double length);

struct View {
  // Orthographic camera: azimuth 0 looks from behind the stern towards the bow,
  // 90 from starboard; elevation above the horizon, in degrees.
  double azimuth = 0, elevation = 39;
  // Model attitude before viewing (degrees): bow up, roll to starboard.
  double pitch = 0, roll = 0;
  // Column warp of the end-on playground views: lean of the ship's axis per pixel
  // of height and the perspective taper per pixel.
  double lean = 0, taper = 0;
  bool columnWarp = false;
  double scale = 1.0;
  double waterClip = -1e9;   // hide everything whose world z (after attitude) is below this
};

struct Bounds {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};

// Screen bounds of the model in the view (y downwards, origin at the stern's waterline).
Bounds ShipBounds(const ShipModel& m, const View& v);
// Draws the model so that the stern's waterline point lands at (ox, oy).
void DrawShip(cairo_t* cr, const ShipModel& m, const View& v, double ox, double oy);

}   // namespace artgen
