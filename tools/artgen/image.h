// Pixel buffers, cairo surfaces and the conventions of the game's image files:
// 32-bit pixels, magenta colour key, strips of frames and colour-over-alpha pairs.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

constexpr uint32_t kKey = 0xFF00FF;      // colour key of keyed blits and font backgrounds
constexpr uint32_t kMarker = 0xFF0000;   // first column of every glyph in a font's row 0

// An opaque 0xRRGGBB picture, the form every file is written in.
struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  Image() = default;
  Image(int width, int height, uint32_t fill = 0) : w(width), h(height), px(size_t(width) * height, fill) {}
  uint32_t& at(int x, int y) { return px[size_t(y) * w + x]; }
  uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// A cairo ARGB32 canvas that owns its surface and context.
struct Canvas {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int w = 0, h = 0;
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
};

// Opaque picture of a canvas composited over black (for backgrounds).
Image Flatten(const Canvas& c);
// Colour over alpha: the canvas's colour un-premultiplied on top, its alpha as grey below.
// Fully transparent colour pixels take the nearest drawn colour so that scaling never
// pulls black or white fringes into the edge.
Image ColourOverAlpha(const Canvas& c);
// Side by side strip of equally sized frames.
Image Strip(const std::vector<Image>& frames);
void Paste(Image& dst, const Image& src, int x, int y);
// Paints the part of an opaque picture that starts at (sx, sy) onto the canvas, so that a
// piece drawn on top of it carries exactly the pixels the game will show around it.
void PaintPicture(cairo_t* cr, const Image& img, int sx, int sy);

bool WritePng(const Image& img, const std::string& path);

// Colour helpers for cairo: 0xRRGGBB with alpha.
void SetRgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha = 1.0);
uint32_t Mix(uint32_t a, uint32_t b, double t);

// Deterministic pseudo-random numbers, so every build writes identical files.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 2862933555777941757ULL + 3037000493ULL) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return uint32_t(s >> 11);
  }
  double Uniform() { return (Next() & 0xFFFFFF) / double(0x1000000); }
  double Range(double a, double b) { return a + (b - a) * Uniform(); }
};

}   // namespace artgen
