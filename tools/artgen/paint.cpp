#include "paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace artgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

cairo_font_face_t* PaintFace(const char* file) {
  static FT_Library lib = nullptr;
  static std::map<std::string, cairo_font_face_t*> faces;
  if (!lib && FT_Init_FreeType(&lib)) std::exit(1);
  auto it = faces.find(file);
  if (it != faces.end()) return it->second;
  FT_Face ft;
  std::string path = std::string(ARTGEN_FONT_DIR) + "/" + file;
  if (FT_New_Face(lib, path.c_str(), 0, &ft)) {
    std::fprintf(stderr, "artgen: cannot open font %s\n", path.c_str());
    std::exit(1);
  }
  return faces[file] = cairo_ft_font_face_create_for_ft_face(ft, 0);
}
}   // namespace

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void FillWith(cairo_t* cr, cairo_pattern_t* pattern, bool keepPath) {
  cairo_set_source(cr, pattern);
  if (keepPath) cairo_fill_preserve(cr);
  else cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void Grain(cairo_t* cr, double x, double y, double w, double h, uint64_t seed, double amount) {
  Rng rng(seed);
  int n = int(w * h * 0.25);
  for (int i = 0; i < n; ++i) {
    double px = x + rng.Uniform() * w, py = y + rng.Uniform() * h;
    bool light = rng.Next() & 1;
    cairo_set_source_rgba(cr, light, light, light, amount * rng.Uniform());
    cairo_rectangle(cr, px, py, 1, 1);
    cairo_fill(cr);
  }
}

void SteelPanel(cairo_t* cr, double x, double y, double w, double h, double r, uint64_t seed, double shade) {
  cairo_save(cr);
  auto s = [&](uint32_t c) { return Mix(0x000000, c, shade); };
  RoundedRect(cr, x, y, w, h, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
  AddStop(g, 0, s(0x8d99a4));
  AddStop(g, 0.45, s(0x5d6975));
  AddStop(g, 1, s(0x3c4651));
  FillWith(cr, g, true);
  cairo_clip(cr);
  // brushing
  Rng rng(seed);
  for (double yy = y; yy < y + h; yy += 1) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.03 + 0.05 * rng.Uniform());
    cairo_rectangle(cr, x, yy, w, 0.5);
    cairo_fill(cr);
  }
  Grain(cr, x, y, w, h, seed + 7, 0.10);
  cairo_restore(cr);
  // bevel
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  cairo_pattern_t* b = cairo_pattern_create_linear(x, y, x, y + h);
  AddStop(b, 0, 0xdfe7ee, 0.9);
  AddStop(b, 1, 0x0d1218, 0.9);
  cairo_set_source(cr, b);
  cairo_stroke(cr);
  cairo_pattern_destroy(b);
  cairo_restore(cr);
}

void BrassPlate(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x, y + h);
  AddStop(g, 0, 0xfbe7a1);
  AddStop(g, 0.35, 0xd6a94b);
  AddStop(g, 0.6, 0x9c6c22);
  AddStop(g, 1, 0xe0b65c);
  FillWith(cr, g, true);
  SetRgb(cr, 0x3b2508, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  RoundedRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.5, r - 1.5));
  SetRgb(cr, 0xfff3c8, 0.55);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Screen(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t tint) {
  cairo_save(cr);
  RoundedRect(cr, x - 1, y - 1, w + 2, h + 2, r + 1);
  SetRgb(cr, 0x05080b);
  cairo_fill(cr);
  RoundedRect(cr, x, y, w, h, r);
  cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h / 2, 0, x + w / 2, y + h / 2, std::max(w, h) * 0.7);
  AddStop(g, 0, Mix(tint, 0xffffff, 0.08));
  AddStop(g, 1, Mix(tint, 0x000000, 0.7));
  FillWith(cr, g);
  // glass reflection
  RoundedRect(cr, x, y, w, h * 0.45, r);
  cairo_pattern_t* gl = cairo_pattern_create_linear(x, y, x, y + h * 0.45);
  AddStop(gl, 0, 0xffffff, 0.10);
  AddStop(gl, 1, 0xffffff, 0.0);
  FillWith(cr, gl);
  cairo_restore(cr);
}

void Rivet(cairo_t* cr, double x, double y, double r) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, 0, x, y, r);
  AddStop(g, 0, 0xf2f6f8);
  AddStop(g, 0.6, 0x7d8994);
  AddStop(g, 1, 0x2a3138);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  FillWith(cr, g);
}

void RivetRow(cairo_t* cr, double x0, double y0, double x1, double y1, double step) {
  double len = std::hypot(x1 - x0, y1 - y0);
  int n = std::max(1, int(len / step));
  for (int i = 0; i <= n; ++i) Rivet(cr, x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, 1.1);
}

void Sky(cairo_t* cr, double x, double y, double w, double h, uint32_t top, uint32_t bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(g, 0, top);
  AddStop(g, 1, bottom);
  cairo_rectangle(cr, x, y, w, h);
  FillWith(cr, g);
}

void Sea(cairo_t* cr, double x, double y, double w, double h, uint64_t seed, double phase, double perspective) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
  AddStop(g, 0, 0x1b4f78);
  AddStop(g, 0.5, 0x113b60);
  AddStop(g, 1, 0x0a2745);
  cairo_rectangle(cr, x, y, w, h);
  FillWith(cr, g);
  Rng rng(seed);
  // swell: short curved strokes, denser and smaller towards the horizon
  int n = int(w * h / 30);
  for (int i = 0; i < n; ++i) {
    double t = rng.Uniform();
    double depth = perspective > 0 ? std::pow(t, 1.6) : t;
    double py = y + depth * h;
    double sz = 2 + 9 * (perspective > 0 ? depth : 0.6);
    double px = x + rng.Uniform() * w + std::sin(phase * 2 * kPi + i) * sz * 0.35;
    double a = 0.05 + 0.16 * rng.Uniform();
    bool light = rng.Uniform() < 0.55;
    cairo_set_line_width(cr, 0.6 + sz * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (light) cairo_set_source_rgba(cr, 0.65, 0.85, 1.0, a);
    else cairo_set_source_rgba(cr, 0.0, 0.05, 0.15, a * 1.4);
    cairo_move_to(cr, px - sz, py + sz * 0.12);
    cairo_curve_to(cr, px - sz * 0.3, py - sz * 0.18, px + sz * 0.3, py - sz * 0.18, px + sz, py + sz * 0.12);
    cairo_stroke(cr);
  }
  // glints
  for (int i = 0; i < int(w * h / 400); ++i) {
    double px = x + rng.Uniform() * w, py = y + rng.Uniform() * h;
    double tw = 0.5 + 0.5 * std::sin(phase * 2 * kPi + i * 1.7);
    cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.35 * tw);
    cairo_rectangle(cr, px, py, 1.5, 0.8);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

double Letters(cairo_t* cr, const char* text, double x, double y, double size, const char* font, uint32_t top,
               uint32_t bottom, uint32_t rim, double rimWidth, int align) {
  cairo_save(cr);
  cairo_set_font_face(cr, PaintFace(font));
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  double x0 = x - (align == 1 ? e.x_advance / 2 : align == 2 ? e.x_advance : 0);
  cairo_move_to(cr, x0, y);
  cairo_text_path(cr, text);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (rimWidth > 0) {
    SetRgb(cr, rim, 0.95);
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke_preserve(cr);
  }
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y - size * 0.8, 0, y);
  AddStop(g, 0, top);
  AddStop(g, 1, bottom);
  FillWith(cr, g);
  cairo_restore(cr);
  return e.x_advance;
}

void Glow(cairo_t* cr, double x, double y, double r, uint32_t colour, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
  AddStop(g, 0, colour, alpha);
  AddStop(g, 1, colour, 0);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  FillWith(cr, g);
}

}   // namespace artgen
