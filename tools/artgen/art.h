// Every picture of the game, drawn from the layout table.
#pragma once

#include "image.h"
#include "layout.h"

#include <map>
#include <string>

namespace artgen {

using ImageSet = std::map<std::string, Image>;   // file name -> picture

void DrawShips(const Layout& L, ImageSet& out);
void DrawFonts(const Layout& L, ImageSet& out);
void DrawScreens(const Layout& L, ImageSet& out);
void DrawSprites(const Layout& L, ImageSet& out);
void DrawIcons(const Layout& L, Image& big, Image& small);

}   // namespace artgen
