// The ship pictures: twelve end-on views per ship (one per playground column) and the
// broadside, all rendered from the same model with the playground's own perspective.
#pragma once

#include "image.h"
#include "layout.h"
#include "ship3d.h"

namespace artgen {

struct ShipGeometry {
  double elevation = 39;   // camera elevation that matches row height / cell width
  double cellLen = 27;     // one cell, in picture pixels at 100 per cent
  double rowH = 17;        // one row's height at 100 per cent
  double widthSlope = 0;   // growth of the cell width per screen row
};

ShipGeometry Geometry(const Layout& L);
double ShipLength(const ShipGeometry& g, int size);
View EndOnView(const ShipGeometry& g, int column);
View SideView(const ShipGeometry& g);
// Frame sizes at 100 per cent (colour half) of the end-on strip and the side picture.
void ShipPictureSizes(const ShipGeometry& g, int type, int size, int& aniW, int& aniH, int& sideW, int& sideH);
Image ShipAniStrip(const Layout& L, const ShipPlace& s);
Image ShipSide(const Layout& L, const ShipPlace& s);

}   // namespace artgen
