// The web page as an app: its icons at the sizes browsers and phones ask for, and the manifest that
// names them, with the game's name, its portrait screen and the colours of the icon's evening sky.
#include "art.h"
#include "gfx/screen_places.h"

#include <cstdio>
#include <string>

namespace artgen {

namespace {

struct WebIcon {
  const char* file;
  int size;
  bool maskable;   // full bleed, for launchers that cut their own shape
};

// A phone's home screen (192) and the splash and install dialogs (512), and the full-bleed one.
constexpr WebIcon kWebIcons[] = {
    {"tidewar-192.png", 192, false},
    {"tidewar-512.png", 512, false},
    {"tidewar-maskable-512.png", 512, true},
};

std::string Hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", unsigned(rgb & 0xffffff));
  return text;
}

std::string ManifestText() {
  std::string icons;
  for (const WebIcon& icon : kWebIcons) {
    const std::string size = std::to_string(icon.size);
    icons += std::string(icons.empty() ? "" : ",\n") + "    {\"src\": \"icons/" + icon.file + "\", \"sizes\": \"" + size +
             "x" + size + "\", \"type\": \"image/png\", \"purpose\": \"" + (icon.maskable ? "maskable" : "any") + "\"}";
  }
  return "{\n"
         "  \"id\": \"./\",\n"
         "  \"name\": \"Tidewar\",\n"
         "  \"short_name\": \"Tidewar\",\n"
         "  \"description\": \"A naval battle against a computer admiral: place your fleet, then sink his.\",\n"
         "  \"start_url\": \"./\",\n"
         "  \"scope\": \"./\",\n"
         "  \"display\": \"standalone\",\n"
         "  \"orientation\": \"portrait\",\n"
         "  \"theme_color\": \"" +
         Hex(kIconSkyTop) +
         "\",\n"
         "  \"background_color\": \"" +
         Hex(kIconSkyTop) +
         "\",\n"
         "  \"icons\": [\n" +
         icons + "\n  ]\n}\n";
}

}   // namespace

Image DrawPoster(const ImageSet& art) {
  Image poster = art.at("introscreen.png");
  const Image& glass = art.at("hourglas.png");
  for (int y = 0; y < glass.h; ++y)
    for (int x = 0; x < glass.w; ++x)
      if ((glass.at(x, y) & 0xffffff) != kKey) poster.at(kHourglassRect.left + x, kHourglassRect.top + y) = glass.at(x, y);
  return poster;
}

bool WriteWebApp(const Layout& L, const ImageSet& art, const std::string& folder) {
  if (!WritePng(DrawPoster(art), folder + "/tidewar-poster.png")) return false;
  for (const WebIcon& icon : kWebIcons)
    if (!WritePng(DrawIcon(L, icon.size, icon.maskable), folder + "/icons/" + icon.file)) return false;
  const std::string text = ManifestText();
  FILE* f = std::fopen((folder + "/tidewar.webmanifest").c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && written;
}

}   // namespace artgen
