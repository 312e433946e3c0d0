// artgen --data DIR [--icons DIR] | --preview DIR
// Draws every picture of the game and writes Tidewar.ini, or composes preview screens.
#include "Art.h"
#include "Layout.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace artgen;

namespace {

ImageSet DrawAll(const Layout& L)
{
    ImageSet art;
    DrawShips(L, art);
    DrawFonts(L, art);
    DrawScreens(L, art);
    DrawSprites(L, art);
    return art;
}

} // namespace

int main(int argc, char** argv)
{
    std::string data, icons, preview;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data")) data = argv[i + 1];
        else if (!std::strcmp(argv[i], "--icons")) icons = argv[i + 1];
        else if (!std::strcmp(argv[i], "--preview")) preview = argv[i + 1];
    }
    if (data.empty() && preview.empty()) {
        std::fprintf(stderr, "usage: artgen --data DIR [--icons DIR] | --preview DIR\n");
        return 2;
    }
    Layout L = MakeLayout();
    std::string fault = CheckLayout(L);
    if (!fault.empty()) {
        std::fprintf(stderr, "artgen: layout fault: %s\n", fault.c_str());
        return 1;
    }
    ImageSet art = DrawAll(L);
    if (!preview.empty()) return WritePreviews(L, art, preview);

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
    return 0;
}
