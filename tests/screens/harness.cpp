/*
 * Prepares and runs private installs of the game, and supplies the picture, font and settings
 * readers that tests hold its output against. Expected values come from the generated assets:
 * `LoadFont` finds the glyphs by their marks, `TextMatch` looks for them in a frame, and
 * `FindPicture` does the same for whole pictures. `Setting` reads the ini file anew on each call,
 * so no cached value is shared between calls.
 */
#include "harness.h"
#include "gfx/font_sets.h"

#include <stdlib.h>

#include <filesystem>
#include <sstream>

Install::Install(const std::set<std::string>& omit) : RunnerInstall("tidewar-screens-", omit) {
  // An empty root would make this path "/out", at the top of the file system.
  if (!root.empty()) std::filesystem::create_directories(root + "/out");
}

RunResult Install::Run(const std::string& script) const {
  RunOptions options;
  options.env = {"CI=true"};
  return RunnerInstall::Run(script, {"out"}, options);
}

std::string ReadText(const std::string& path) { return ReadFile(path); }

Image LoadAsset(const std::string& name) {
  const std::string dir = name.rfind("data/", 0) == 0 ? TIDEWAR_DATA_DIR : TIDEWAR_AUDIO_DIR;
  return LoadPng(dir + "/" + name.substr(name.find('/') + 1));
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

const std::u16string kSmallSet = kSmallFontSet;
const std::u16string kBigSet = kBigFontSet;

Font LoadFont(const std::string& asset, const std::u16string& set) {
  Font font;
  font.image = LoadAsset(asset);
  font.set = set;
  for (int x = 0; x < font.image.width; ++x)
    if (font.image.At(x, 0) == 0xff0000) font.starts.push_back(x);
  return font;
}

int Font::GlyphWidth(size_t i) const {
  if (i >= starts.size()) return 0;
  // The last glyph runs to the image's edge: starts 0, 12 and 20 in an image 30 wide give widths
  // 12, 8 and 10.
  return (i + 1 < starts.size() ? starts[i + 1] : image.width) - starts[i];
}

int Font::Index(char16_t ch) const {
  size_t at = set.find(ch);
  // A character whose place in the set lies past the last red mark has no glyph and counts as
  // missing too.
  return at == std::u16string::npos || at >= starts.size() ? -1 : int(at);
}

int Font::Width(const std::u16string& text) const {
  int w = 0;
  for (char16_t ch : text)
    if (int i = Index(ch); i >= 0) w += GlyphWidth(size_t(i));
  return w;
}

double TextMatch(const Image& frame, const Font& font, const std::u16string& text, int x, int y) {
  long counted = 0, matched = 0;
  int pen = x;
  for (char16_t ch : text) {
    const int i = font.Index(ch);
    // A missing character takes no width and lowers no score, so the rest can still reach 1.0.
    if (i < 0) continue;
    const int gx = font.starts[size_t(i)], gw = font.GlyphWidth(size_t(i));
    for (int row = 1; row < font.image.height; ++row) {
      for (int col = 0; col < gw; ++col) {
        const uint32_t p = font.image.At(gx + col, row);
        if (p == 0xff00ff) continue;
        const int fx = pen + col, fy = y + row - 1;
        if (fx < 0 || fy < 0 || fx >= frame.width || fy >= frame.height) continue;
        ++counted;
        if (frame.At(fx, fy) == p) ++matched;
      }
    }
    pen += gw;
  }
  return counted ? double(matched) / double(counted) : 0.0;
}

Place FindPicture(const Image& frame, const Image& picture, int x, int y, int reach, bool alpha, uint32_t colourKey) {
  const int rows = alpha ? picture.height / 2 : picture.height;
  // Starting at -1 lets the first offset win even with no matches, so a picture that is nowhere in
  // view comes back as (x - reach, y - reach) with 0 matched.
  Place best{x, y, -1};
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      long matched = 0;
      for (int py = 0; py < rows; ++py)
        for (int px = 0; px < picture.width; ++px) {
          const int fx = x + dx + px, fy = y + dy + py;
          if (fx < 0 || fy < 0 || fx >= frame.width || fy >= frame.height) continue;
          const uint32_t p = picture.At(px, py);
          if (p == colourKey || (alpha && (picture.At(px, py + rows) & 0xff) != 0xff)) continue;
          matched += frame.At(fx, fy) == p;
        }
      if (matched > best.matched) best = {x + dx, y + dy, matched};
    }
  return best;
}

std::string Setting(const std::string& key) {
  std::string value;
  for (const std::string& line : Lines(ReadText(std::string(TIDEWAR_DATA_DIR) + "/Tidewar.ini"))) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || line.substr(0, eq) != key) continue;
    // The loop goes on after a match, so the last line with the key wins. "a=12;left" gives "12",
    // while "a =12" isn't found under "a".
    value = line.substr(eq + 1);
    const size_t end = value.find_first_of(";\r");
    if (end != std::string::npos) value.resize(end);
  }
  return value;
}

// A missing or non-numeric value comes back as 0.
int SettingInt(const std::string& key) { return std::atoi(Setting(key).c_str()); }
