// Speed of the drawing operations against the pixman calls they come down to and a memcpy of the same
// bytes, at the game's sizes: a full 240 x 320 background, a 70 x 130 alpha ship frame scaled to 50%, the
// 130 x 130 radar turned (and the radar sweep blended in one pass beside its two steps), a 40-character
// text line. Each operation's "Raw" twin makes the same pixman
// calls on images prepared outside the timing loop, as the library keeps them between frames.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>
#include "app/display.h"

namespace {

constexpr int kScreenW = 240, kScreenH = 320;

uint32_t Pattern(int x, int y) { return uint32_t((x * 7 + y * 13) & 0xff) * 0x010203u; }

void FillPattern(CGapiSurface& s, uint32_t w, uint32_t h) {
  s.CreateSurface(GDSURFACE_BLANK, w, h);
  uint32_t* p = s.Pixels();
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) p[y * w + x] = Pattern(int(x), int(y)) & 0xffffff;
}

// Colour over a grey alpha half (a round mask), like the game's alpha images.
void FillAlphaImage(CGapiSurface& s, uint32_t w, uint32_t h2) {
  FillPattern(s, w, h2 * 2);
  uint32_t* p = s.Pixels();
  for (uint32_t y = 0; y < h2; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h2 - 0.5;
      double d = std::sqrt(dx * dx + dy * dy);
      uint32_t g = d < 0.4 ? 255 : d < 0.5 ? uint32_t((0.5 - d) * 2550) : 0;
      p[(h2 + y) * w + x] = g * 0x010101u;
    }
}

struct Screen {
  CDisplay display;
  CGapiSurface back{nullptr};
  Screen() {
    back.CreateSurface(GDSURFACE_BLANK, kScreenW, kScreenH);
    display.backBuffer = &back;
  }
  ~Screen() { display.backBuffer = nullptr; }
  pixman_image_t* Image() {
    return pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenW, kScreenH, back.Pixels(), kScreenW * 4);
  }
};

// Premultiplied copy of colour rows 0..h-1 times the grey of rows h..2h-1.
std::vector<uint32_t> Premultiply(CGapiSurface& s) {
  const uint32_t w = s.GetWidth(), h = s.GetHeight() / 2;
  std::vector<uint32_t> out(size_t(w) * h);
  const uint32_t* p = s.Pixels();
  for (uint32_t i = 0; i < w * h; ++i) {
    uint32_t a = p[w * h + i] & 0xff, c = p[i];
    auto m = [&](uint32_t v) { return (v * a + 127) / 255; };
    out[i] = (a << 24) | (m((c >> 16) & 0xff) << 16) | (m((c >> 8) & 0xff) << 8) | m(c & 0xff);
  }
  return out;
}

// The memcpy yardstick: `pixels` 32-bit pixels copied.
void Memcpy(benchmark::State& state, size_t pixels) {
  std::vector<uint32_t> a(pixels, 1), b(pixels);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
}

// A full-screen raw twin: `bits` (240 x 320 in `format`) composited onto the screen, through a solid
// opacity mask made every frame where `opacity` is given, as the library makes one per call.
void CompositeScreen(benchmark::State& state, pixman_format_code_t format, uint32_t* bits, pixman_op_t op,
                     const pixman_color_t* opacity = nullptr) {
  Screen screen;
  pixman_image_t* dst = screen.Image();
  pixman_image_t* src = pixman_image_create_bits(format, kScreenW, kScreenH, bits, kScreenW * 4);
  for (auto _ : state) {
    pixman_image_t* mask = opacity ? pixman_image_create_solid_fill(opacity) : nullptr;
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
    if (mask) pixman_image_unref(mask);
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

// --- full-screen background -------------------------------------------------------------------------

struct Background {
  CGapiSurface image{nullptr};
  Background() { FillPattern(image, kScreenW, kScreenH); }
};

void DrawBackground(benchmark::State& state, uint32_t opacity, uint32_t flags) {
  Screen screen;
  Background bg;
  for (auto _ : state) benchmark::DoNotOptimize(screen.display.DrawSurface(0, 0, &bg.image, opacity, flags));
}

void BM_DrawSurface_Background(benchmark::State& state) { DrawBackground(state, 255, 0); }
BENCHMARK(BM_DrawSurface_Background);

void BM_DrawSurface_Background_Raw(benchmark::State& state) {
  Background bg;
  CompositeScreen(state, PIXMAN_x8r8g8b8, bg.image.Pixels(), PIXMAN_OP_SRC);
}
BENCHMARK(BM_DrawSurface_Background_Raw);

void BM_Memcpy_Background(benchmark::State& state) { Memcpy(state, kScreenW * kScreenH); }
BENCHMARK(BM_Memcpy_Background);

void BM_DrawSurface_BackgroundOpacity128(benchmark::State& state) { DrawBackground(state, 128, 0); }
BENCHMARK(BM_DrawSurface_BackgroundOpacity128);

void BM_DrawSurface_BackgroundOpacity128_Raw(benchmark::State& state) {
  Background bg;
  const pixman_color_t half{0x8080, 0x8080, 0x8080, 0x8080};
  CompositeScreen(state, PIXMAN_x8r8g8b8, bg.image.Pixels(), PIXMAN_OP_OVER, &half);
}
BENCHMARK(BM_DrawSurface_BackgroundOpacity128_Raw);

void BM_DrawSurface_BackgroundKeyed(benchmark::State& state) { DrawBackground(state, 255, 1); }
BENCHMARK(BM_DrawSurface_BackgroundKeyed);

void BM_DrawSurface_BackgroundKeyed_Raw(benchmark::State& state) {
  Background bg;
  std::vector<uint32_t> keyed(bg.image.Pixels(), bg.image.Pixels() + kScreenW * kScreenH);
  for (uint32_t& p : keyed) p = (p & 0xffffff) == 0xff00ff ? 0 : p | 0xff000000u;
  CompositeScreen(state, PIXMAN_a8r8g8b8, keyed.data(), PIXMAN_OP_OVER);
}
BENCHMARK(BM_DrawSurface_BackgroundKeyed_Raw);

// A full-screen alpha picture (the end screens' ships, the battle pictures), drawn every frame.
void BM_DrawAlphaSurface_FullScreen(benchmark::State& state) {
  Screen screen;
  CGapiSurface img(nullptr);
  FillAlphaImage(img, kScreenW, kScreenH);
  for (auto _ : state) benchmark::DoNotOptimize(screen.display.DrawAlphaSurface(0, 0, &img, 255, nullptr));
}
BENCHMARK(BM_DrawAlphaSurface_FullScreen);

void BM_DrawAlphaSurface_FullScreen_Raw(benchmark::State& state) {
  CGapiSurface img(nullptr);
  FillAlphaImage(img, kScreenW, kScreenH);
  std::vector<uint32_t> pre = Premultiply(img);
  CompositeScreen(state, PIXMAN_a8r8g8b8, pre.data(), PIXMAN_OP_OVER);
}
BENCHMARK(BM_DrawAlphaSurface_FullScreen_Raw);

void BM_FillRect_FullScreenOpacity(benchmark::State& state) {
  Screen screen;
  GDFILLRECTFX fx = {};
  fx.opacity = 100;
  for (auto _ : state) benchmark::DoNotOptimize(screen.back.FillRect(nullptr, 0x204060, GDFILLRECT_OPACITY, &fx));
}
BENCHMARK(BM_FillRect_FullScreenOpacity);

void BM_FillRect_FullScreenOpacity_Raw(benchmark::State& state) {
  Screen screen;
  pixman_image_t* dst = screen.Image();
  for (auto _ : state) {
    pixman_color_t c{0x0c8c, 0x1919, 0x2525, 0x6464};
    pixman_image_t* solid = pixman_image_create_solid_fill(&c);
    pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, dst, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
    pixman_image_unref(solid);
  }
  pixman_image_unref(dst);
}
BENCHMARK(BM_FillRect_FullScreenOpacity_Raw);

// --- a ship: a 70 x 130 frame of an alpha strip, scaled to 50%, drawn, deleted ------------------------

constexpr int kShipFrames = 3, kShipW = 70, kShipH = 130;   // a frame: 65 colour rows over 65 alpha rows

struct ShipStrip {
  CGapiSurface image{nullptr};
  CSpriteStrip strip;
  ShipStrip() {
    FillAlphaImage(image, kShipFrames * kShipW, kShipH / 2);
    strip.surface = &image;
    strip.frameCount = kShipFrames;
  }
};

void BM_MakeScaledAlphaFrame_Ship50(benchmark::State& state) {
  Screen screen;
  ShipStrip ship;
  for (auto _ : state) {
    CGapiSurface work(nullptr);
    benchmark::DoNotOptimize(screen.display.MakeScaledAlphaFrame(&work, ship.strip, 1, 50));
  }
}
BENCHMARK(BM_MakeScaledAlphaFrame_Ship50);

void BM_MakeScaledAlphaFrame_Ship50_Raw(benchmark::State& state) {
  ShipStrip ship;
  const int w = kShipW / 2, h = kShipH / 2, half = h / 2;   // 35 x 65: 32 colour rows over 33 alpha rows
  const int stride = int(ship.image.GetWidth());
  uint32_t* bits = ship.image.Pixels();
  auto scaled = [&](pixman_image_t* dst, int top, int rows, int srcTop) {
    pixman_image_t* view = pixman_image_create_bits(PIXMAN_x8r8g8b8, kShipW, kShipH / 2,
                                                    bits + size_t(srcTop) * stride + kShipW, stride * 4);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kShipW) / w),
                                pixman_double_to_fixed(double(kShipH / 2) / rows));
    pixman_image_set_transform(view, &t);
    pixman_image_set_filter(view, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(view, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, view, nullptr, dst, 0, 0, 0, 0, 0, top, w, rows);
    pixman_image_unref(view);
  };
  for (auto _ : state) {
    std::vector<uint32_t> out(size_t(w) * h);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, out.data(), w * 4);
    pixman_fill(out.data(), w, 32, 0, 0, w, half, 0xffffff);
    scaled(dst, 0, half, 0);
    scaled(dst, half, h - half, kShipH / 2);
    pixman_image_unref(dst);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MakeScaledAlphaFrame_Ship50_Raw);

void BM_Memcpy_Ship50(benchmark::State& state) { Memcpy(state, 35 * 65); }
BENCHMARK(BM_Memcpy_Ship50);

// Drawing the freshly scaled ship: its premultiplied copy is made once per surface, so a new work surface
// pays for it every frame. Its raw twin composites the colour half through the alpha half as a
// component-alpha mask, pixman's own single call for "colour blended by a grey mask".
void DrawScaledShip(benchmark::State& state, uint32_t opacity) {
  Screen screen;
  ShipStrip ship;
  CGapiSurface work(nullptr);
  screen.display.MakeScaledAlphaFrame(&work, ship.strip, 1, 50);
  for (auto _ : state) {
    work.Pixels();   // a new work surface every frame
    benchmark::DoNotOptimize(screen.display.DrawAlphaSurface(100, 100, &work, opacity, nullptr));
  }
}
void BM_DrawAlphaSurface_ScaledShip(benchmark::State& state) { DrawScaledShip(state, 255); }
BENCHMARK(BM_DrawAlphaSurface_ScaledShip);
// An explosion's opacity (220): the same work and a solid opacity mask.
void BM_DrawAlphaSurface_ScaledShipOpacity220(benchmark::State& state) { DrawScaledShip(state, 220); }
BENCHMARK(BM_DrawAlphaSurface_ScaledShipOpacity220);

void BM_DrawAlphaSurface_ScaledShip_Raw(benchmark::State& state) {
  Screen screen;
  ShipStrip ship;
  CGapiSurface work(nullptr);
  screen.display.MakeScaledAlphaFrame(&work, ship.strip, 1, 50);
  const int w = int(work.GetWidth()), h = int(work.GetHeight()) / 2;
  pixman_image_t* dst = screen.Image();
  pixman_image_t* colour = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, work.Pixels(), w * 4);
  pixman_image_t* alpha = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, work.Pixels() + size_t(h) * w, w * 4);
  pixman_image_set_component_alpha(alpha, 1);
  for (auto _ : state) pixman_image_composite32(PIXMAN_OP_OVER, colour, alpha, dst, 0, 0, 0, 0, 100, 100, w, h);
  pixman_image_unref(colour);
  pixman_image_unref(alpha);
  pixman_image_unref(dst);
}
BENCHMARK(BM_DrawAlphaSurface_ScaledShip_Raw);

// --- the radar sweep: a 130 x 130 picture turned about its centre -----------------------------------

constexpr int kRadar = 130;

void BM_Blt_Radar130Rotated(benchmark::State& state) {
  CGapiSurface radar(nullptr), work(nullptr);
  FillPattern(radar, kRadar, kRadar);
  work.CreateSurface(GDSURFACE_BLANK, kRadar, kRadar);
  GDBLTFX fx = {};
  fx.rotation = 3300;
  RECT r{0, 0, kRadar, kRadar};
  for (auto _ : state) benchmark::DoNotOptimize(work.Blt(&r, &radar, &r, GDBLT_ROTATIONANGLE, &fx));
}
BENCHMARK(BM_Blt_Radar130Rotated);

void BM_Blt_Radar130Rotated_Raw(benchmark::State& state) {
  CGapiSurface radar(nullptr), work(nullptr);
  FillPattern(radar, kRadar, kRadar);
  work.CreateSurface(GDSURFACE_BLANK, kRadar, kRadar);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kRadar, kRadar, work.Pixels(), kRadar * 4);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, kRadar, kRadar, radar.Pixels(), kRadar * 4);
  const double a = 33.0 * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a), h = kRadar / 2.0;
  pixman_f_transform ft = {{{c, s, h - (c * h + s * h)}, {-s, c, h - (-s * h + c * h)}, {0, 0, 1}}};
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &ft);
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kRadar, kRadar);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_Blt_Radar130Rotated_Raw);

void BM_Memcpy_Radar130(benchmark::State& state) { Memcpy(state, kRadar * kRadar); }
BENCHMARK(BM_Memcpy_Radar130);

// The battle's radar sweep: a 130 x 130 colour-over-alpha picture turned and blended at half opacity
// onto the screen, in one pass, beside the two steps it replaces (turned into a new scratch surface,
// then blended).
struct RadarSweep {
  Screen screen;
  CGapiSurface picture{nullptr};
  RadarSweep() { FillAlphaImage(picture, kRadar, kRadar); }
};

void BM_RadarSweep_OnePass(benchmark::State& state) {
  RadarSweep r;
  const RECT colour{0, 0, kRadar, kRadar}, alpha{0, kRadar, kRadar, 2 * kRadar};
  GDALPHABLTFASTFX fx = {};
  fx.opacity = 128;
  int32_t angle = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(r.screen.back.AlphaBltRotated(3, 3, &r.picture, &colour, &r.picture, &alpha, angle,
                                                           GDALPHABLTFAST_OPACITY, &fx));
    angle = (angle + 300) % 36000;
  }
}
BENCHMARK(BM_RadarSweep_OnePass);

void BM_RadarSweep_TwoSteps(benchmark::State& state) {
  RadarSweep r;
  const RECT colour{0, 0, kRadar, kRadar}, alpha{0, kRadar, kRadar, 2 * kRadar};
  GDBLTFX fx = {};
  int32_t angle = 0;
  for (auto _ : state) {
    CGapiSurface work(nullptr);
    work.CreateSurface(GDSURFACE_BLANK, kRadar, 2 * kRadar);
    fx.rotation = angle;
    work.Blt(&colour, &r.picture, &colour, GDBLT_ROTATIONANGLE, &fx);
    work.Blt(&alpha, &r.picture, &alpha, GDBLT_ROTATIONANGLE, &fx);
    benchmark::DoNotOptimize(r.screen.display.DrawAlphaSurface(3, 3, &work, 128, nullptr));
    angle = (angle + 300) % 36000;
  }
}
BENCHMARK(BM_RadarSweep_TwoSteps);

// --- a 40-character text line in a big font (glyphs 9 wide, 16 rows) --------------------------------

constexpr int kGlyphW = 9, kGlyphRows = 16, kGlyphs = 64;

struct BigFont {
  CGapiBitmapFont font{nullptr};
  std::vector<char16_t> set;
  BigFont() {
    const uint32_t w = kGlyphs * kGlyphW, h = kGlyphRows + 1;
    font.CreateSurface(GDSURFACE_BLANK, w, h);
    uint32_t* p = font.Pixels();
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        bool ink = ((x % kGlyphW) * 3 + y * 5) % 7 < 3;   // about 40% of a glyph cell inked
        p[y * w + x] = y == 0 ? (x % kGlyphW == 0 ? 0xff0000 : 0xff00ff) : ink ? 0xf0f0f0 : 0xff00ff;
      }
    for (int i = 0; i < kGlyphs; ++i) set.push_back(char16_t(' ' + i));
    set.push_back(0);
    font.CreateFont(reinterpret_cast<const WCHAR*>(set.data()), 0xff00ff, 0, nullptr);
  }
};

const char16_t kLine[] = u"PLACE YOUR FLEET, THEN TAP NEXT TO FIRE!";   // 40 characters

void BM_DrawText_Line40(benchmark::State& state) {
  Screen screen;
  BigFont big;
  GDBLTFASTFX fx = {};
  fx.opacity = 160;
  for (auto _ : state)
    benchmark::DoNotOptimize(screen.back.DrawTextW(-60, 275, reinterpret_cast<const WCHAR*>(kLine), &big.font, 1,
                                                   nullptr, GDBLTFAST_OPACITY, &fx));
}
BENCHMARK(BM_DrawText_Line40);

void BM_DrawText_Line40_Raw(benchmark::State& state) {
  Screen screen;
  BigFont big;
  const int w = kGlyphs * kGlyphW;
  std::vector<uint32_t> atlas(size_t(w) * kGlyphRows);
  const uint32_t* p = big.font.Pixels() + w;
  for (size_t i = 0; i < atlas.size(); ++i) atlas[i] = (p[i] & 0xffffff) == 0xff00ff ? 0 : (p[i] | 0xff000000u);
  pixman_image_t* dst = screen.Image();
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, kGlyphRows, atlas.data(), w * 4);
  for (auto _ : state) {
    pixman_color_t c{0xa0a0, 0xa0a0, 0xa0a0, 0xa0a0};
    pixman_image_t* mask = pixman_image_create_solid_fill(&c);
    int x = -60;
    for (const char16_t* ch = kLine; *ch; ++ch, x += kGlyphW) {
      int gx = (*ch - ' ') * kGlyphW, l = x < 0 ? 0 : x, r = x + kGlyphW > kScreenW ? kScreenW : x + kGlyphW;
      if (r > l)
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, gx + (l - x), 0, 0, 0, l, 275, r - l, kGlyphRows);
    }
    pixman_image_unref(mask);
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}
BENCHMARK(BM_DrawText_Line40_Raw);

void BM_Memcpy_Line40(benchmark::State& state) { Memcpy(state, 40 * kGlyphW * kGlyphRows); }
BENCHMARK(BM_Memcpy_Line40);

}   // namespace
