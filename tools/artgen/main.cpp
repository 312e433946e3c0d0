// artgen --data DIR [--icons DIR] [--web DIR]
// Draws every picture of the game and writes Tidewar.ini into DIR, the desktop icons into the icons
// folder and the web app's manifest, icons (DIR/icons) and the page's poster into the web folder when
// they are given. Any other argument is refused with the usage line, before anything is drawn or written: a mistyped option must not pass for a finished build of the art.
#include "art.h"
#include "layout.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace artgen;

namespace {

const char* const kUsage = "usage: artgen --data DIR [--icons DIR] [--web DIR]\n";

ImageSet DrawAll(const Layout& L) {
  ImageSet art;
  DrawShips(L, art);
  DrawFonts(L, art);
  DrawScreens(L, art);
  DrawSprites(L, art);
  return art;
}

}   // namespace

int main(int argc, char** argv) {
  std::string data, icons, web;
  for (int i = 1; i < argc; ++i) {
    std::string* folder = nullptr;
    if (!std::strcmp(argv[i], "--data")) folder = &data;
    else if (!std::strcmp(argv[i], "--icons")) folder = &icons;
    else if (!std::strcmp(argv[i], "--web")) folder = &web;
    if (!folder || i + 1 >= argc) {
      std::fprintf(stderr, "artgen: %s %s\n", folder ? "no folder after" : "unknown argument", argv[i]);
      std::fputs(kUsage, stderr);
      return 2;
    }
    *folder = argv[++i];
  }
  if (data.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Layout L = MakeLayout();
  std::string fault = CheckLayout(L);
  if (!fault.empty()) {
    std::fprintf(stderr, "artgen: layout fault: %s\n", fault.c_str());
    return 1;
  }
  ImageSet art = DrawAll(L);

  for (auto& [name, img] : art) {
    if (!WritePng(img, data + "/" + name)) {
      std::fprintf(stderr, "artgen: cannot write %s/%s\n", data.c_str(), name.c_str());
      return 1;
    }
  }
  std::string ini = SettingsText(L);
  FILE* f = std::fopen((data + "/Tidewar.ini").c_str(), "wb");
  if (!f || std::fwrite(ini.data(), 1, ini.size(), f) != ini.size()) {
    std::fprintf(stderr, "artgen: cannot write %s/Tidewar.ini\n", data.c_str());
    if (f) std::fclose(f);
    return 1;
  }
  std::fclose(f);
  if (!icons.empty()) {
    Image big, small;
    DrawIcons(L, big, small);
    if (!WritePng(big, icons + "/tidewar.png") || !WritePng(small, icons + "/tidewar-48.png")) {
      std::fprintf(stderr, "artgen: cannot write the icons\n");
      return 1;
    }
  }
  if (!web.empty() && !WriteWebApp(L, art, web)) {
    std::fprintf(stderr, "artgen: cannot write the web app's icons and manifest into %s\n", web.c_str());
    return 1;
  }
  return 0;
}
