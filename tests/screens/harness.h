// Runs the real game with the scripted runner from a private copy of its install (the executable with
// data/ and audio/ beside it), so that a test can take files away, and reads back what it left: the
// exit status, stdout, stderr, debug.txt, state dumps and captured frames.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/support/png_file.h"
#include "tests/support/runner.h"
#include "tests/support/temp_folder.h"

class Install : public RunnerInstall {
 public:
  // `omit` holds names relative to the install ("data/ship_radar.png", "audio/hit.wav").
  explicit Install(const std::set<std::string>& omit = {});

  // Runs the script in the install's folder (debug.txt lands there); frames and dumps go to out/.
  RunResult Run(const std::string& script) const;
  std::string Out(const std::string& name) const { return root + "/out/" + name; }
};

// The source image of an asset, as generated into the build tree ("data/mainmenu.png").
Image LoadAsset(const std::string& name);
// Lines of a text, without their line feeds.
std::vector<std::string> Lines(const std::string& text);
// The whole file, as ReadFile gives it.
std::string ReadText(const std::string& path);

// A bitmap font read the way the graphics library reads it: row 0 marks each glyph's first column in red.
struct Font {
  Image image;
  std::u16string set;
  std::vector<int> starts;   // first column of each glyph
  int GlyphWidth(size_t i) const;
  int Index(char16_t ch) const;   // -1 when the set lacks it
  int Width(const std::u16string& text) const;
};
Font LoadFont(const std::string& asset, const std::u16string& set);
extern const std::u16string kSmallSet, kBigSet;

// Share of the glyph pixels of `text`, drawn with its left edge at x and glyph row 1 at y, that the frame
// shows in the glyphs' own colours (1.0: all of them; pixels outside the frame are not counted).
double TextMatch(const Image& frame, const Font& font, const std::u16string& text, int x, int y);

// Where a picture (its top `rows` rows) stands in the frame, searched within `reach` pixels of (x, y) in
// each direction: the top left corner at which the frame shows the most of its pixels unchanged. Pixels
// of `colourKey` are not counted, nor (for a picture with an alpha half below its colour half, `alpha`
// true) pixels that are not fully opaque. Ties go to the offset found first, nearest the top left.
struct Place {
  int x = 0, y = 0;
  long matched = 0;
};
Place FindPicture(const Image& frame, const Image& picture, int x, int y, int reach, bool alpha,
                  uint32_t colourKey = 0xff00ff);

// key=value settings of the generated Tidewar.ini ("" when missing).
std::string Setting(const std::string& key);
int SettingInt(const std::string& key);
