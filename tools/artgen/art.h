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
// The evening sky behind the icon's ship, top and bottom: the web app's theme and background too.
constexpr uint32_t kIconSkyTop = 0x0a1630, kIconSkyBottom = 0xd07a40;
// The icon at s x s pixels; full bleed: the scene fills the square, for launchers that cut their own shape.
Image DrawIcon(const Layout& L, int s, bool fullBleed);
void DrawIcons(const Layout& L, Image& big, Image& small);
// The loading screen as the game shows it first: the intro with the hourglass over it, keyed.
Image DrawPoster(const ImageSet& art);
// The web app's icons, its manifest (tidewar.webmanifest) and the page's poster (tidewar-poster.png:
// what the page shows in the game's place until the game draws that same frame) into the folder.
bool WriteWebApp(const Layout& L, const ImageSet& art, const std::string& folder);

}   // namespace artgen
