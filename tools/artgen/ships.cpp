#include "ships.h"

#include <algorithm>
#include <cmath>

namespace artgen {

ShipGeometry Geometry(const Layout& L) {
  ShipGeometry g;
  g.cellLen = L.cellWPerScale * 100;
  g.rowH = L.rowHPerScale * 100;
  g.elevation = std::asin(L.rowHPerScale / L.cellWPerScale) * 180 / 3.14159265358979323846;
  double yc0 = (L.rowTopY[0] + L.rowTopY[1]) / 2, yc11 = (L.rowTopY[kFields - 1] + L.rowTopY[kFields]) / 2;
  g.widthSlope = L.cellWPerScale * (RowScale(kFields - 1) - RowScale(0)) / (yc11 - yc0);
  return g;
}

double ShipLength(const ShipGeometry& g, int size) { return size * g.cellLen - 3; }

View EndOnView(const ShipGeometry& g, int column) {
  View v;
  v.azimuth = 0;
  v.elevation = g.elevation;
  v.columnWarp = true;
  // Columns left of the middle lean to the right as they recede, and the far end of a
  // ship shrinks with the rows it reaches into.
  v.lean = -(column - (kFields - 1) / 2.0) * g.widthSlope;
  v.taper = g.widthSlope / g.cellLen;
  return v;
}

View SideView(const ShipGeometry& g) {
  View v;
  v.azimuth = 90;
  v.elevation = g.elevation;
  return v;
}

namespace {

// Where the middle cell of the ship sits along its length, from the stern.
double MiddleCellX(const ShipGeometry& g, int size) { return (size / 2 + 0.5) * g.cellLen - 1.5; }

double MiddleScreenX(const ShipGeometry& g, int size, const View& v) {
  ShipModel probe;
  Prism p;
  double x = MiddleCellX(g, size);
  p.foot = {{x, 0}, {x + 1e-3, 0}, {x, 1e-3}};
  p.z0 = 0;
  p.z1 = 0;
  probe.parts.push_back(p);
  Bounds b = ShipBounds(probe, v);
  return b.x0;
}

}   // namespace

void ShipPictureSizes(const ShipGeometry& g, int type, int size, int& aniW, int& aniH, int& sideW, int& sideH) {
  ShipModel m = BuildShip(type, ShipLength(g, size));
  double half = 0, top = 0;
  for (int c = 0; c < kShipFrames; ++c) {
    View v = EndOnView(g, c);
    Bounds b = ShipBounds(m, v);
    double mid = MiddleScreenX(g, size, v);
    half = std::max({half, b.x1 - mid, mid - b.x0});
    top = std::min(top, b.y0);
  }
  aniW = int(std::ceil(half)) * 2 + 4;
  aniH = int(std::ceil(-top)) + 3;
  Bounds s = ShipBounds(m, SideView(g));
  sideW = int(std::ceil(m.length / 2 + 3)) * 2;
  sideH = int(std::ceil(-s.y0 + g.rowH / 2 + 2));
}

Image ShipAniStrip(const Layout& L, const ShipPlace& s) {
  ShipGeometry g = Geometry(L);
  ShipModel m = BuildShip(s.type, ShipLength(g, s.size));
  std::vector<Image> frames;
  for (int c = 0; c < kShipFrames; ++c) {
    View v = EndOnView(g, c);
    Canvas cv(s.aniFrameW, s.aniH);
    double mid = MiddleScreenX(g, s.size, v);
    // stern waterline one pixel above the frame's bottom: the near edge of the anchor cell
    DrawShip(cv.cr, m, v, s.aniFrameW / 2.0 - mid, s.aniH - 1.0);
    frames.push_back(ColourOverAlpha(cv));
  }
  return Strip(frames);
}

Image ShipSide(const Layout& L, const ShipPlace& s) {
  ShipGeometry g = Geometry(L);
  ShipModel m = BuildShip(s.type, ShipLength(g, s.size));
  Canvas cv(s.sideW, s.sideH);
  // the keel line lies across the middle of the row, the hull centred on the picture
  DrawShip(cv.cr, m, SideView(g), s.sideW / 2.0 - m.length / 2, s.sideH - g.rowH / 2);
  return ColourOverAlpha(cv);
}

}   // namespace artgen

#include "art.h"

namespace artgen {

void DrawShips(const Layout& L, ImageSet& out) {
  for (auto& s : L.ships) {
    out[s.file + "_ani.png"] = ShipAniStrip(L, s);
    out[s.file + "_side.png"] = ShipSide(L, s);
  }
}

}   // namespace artgen
