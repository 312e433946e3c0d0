// Bitmap fonts: glyphs cut by the marker row, measuring, drawing, and an image loaded a second time.
#include <pixman.h>
#include <vector>
#include "gfx_test_support.h"
#include "gfx/font_sets.h"

using namespace gfxtest;

namespace {

constexpr uint32_t kBack = 0x000000;
const uint32_t kA = 0x11aa11, kB = 0x2222bb, kC = 0xcc3333;

// Set "ABC", glyph widths 3, 5, 2, height 4 (marker row + 3 glyph rows).
void MakeAbc(CGapiBitmapFont& f) {
  MakeFontImage(f, {3, 5, 2}, {kA, kB, kC}, 4);
  ASSERT_EQ(f.CreateFont(WTEXT("ABC"), kMagenta, 0, nullptr), 0);
}

}   // namespace

TEST(BitmapFont, CutsOneGlyphPerCharacterAtTheMarkers) {
  CGapiBitmapFont f(nullptr);
  MakeAbc(f);
  ASSERT_EQ(f.glyphs.size(), 3u);
  const int x[] = {0, 3, 8}, w[] = {3, 5, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.glyphs[i].ch, WCHAR('A' + i));
    EXPECT_EQ(f.glyphs[i].x, x[i]);
    EXPECT_EQ(f.glyphs[i].width, w[i]);
  }
  EXPECT_EQ(f.GetHeight(), 4u);
  uint32_t width = 0;
  ASSERT_EQ(f.GetStringWidth(WTEXT("CAB"), &width), 0);
  EXPECT_EQ(width, 10u);
  ASSERT_EQ(f.GetStringWidth(WTEXT("AzA"), &width), 0);   // a character outside the set counts nothing
  EXPECT_EQ(width, 6u);
  EXPECT_EQ(f.Find('z'), nullptr);
}

TEST(BitmapFont, FewerMarkersThanCharactersIsRefused) {
  CGapiBitmapFont f(nullptr);
  MakeFontImage(f, {3, 5}, {kA, kB}, 4);
  EXPECT_NE(f.CreateFont(WTEXT("ABC"), kMagenta, 0, nullptr), 0);
  EXPECT_TRUE(f.glyphs.empty());
  CGapiBitmapFont oneRow(nullptr);
  MakeFontImage(oneRow, {3}, {kA}, 1);
  EXPECT_NE(oneRow.CreateFont(WTEXT("A"), kMagenta, 0, nullptr), 0);
}

TEST(BitmapFont, CharacterSetsAreSixteenBitAndCountRight) {
  // The big fonts' set, with its acute and grave accents, one backslash and the apostrophe last.
  const char16_t* setB = kBigFontSet;
  std::vector<int> widths(87, 2);
  std::vector<uint32_t> colours(87, 0x101010);
  CGapiBitmapFont f(nullptr);
  MakeFontImage(f, widths, colours, 3);
  ASSERT_EQ(std::u16string(setB).size(), 87u);
  ASSERT_EQ(f.CreateFont(reinterpret_cast<const WCHAR*>(setB), kMagenta, 0, nullptr), 0);
  EXPECT_EQ(f.glyphs.size(), 87u);
  ASSERT_NE(f.Find('\''), nullptr);
  EXPECT_EQ(f.Find('\'')->x, 2 * 86);
  ASSERT_NE(f.Find(0x00b4), nullptr);
  EXPECT_EQ(f.Find(0x00b4)->x, 2 * 68);
  EXPECT_EQ(f.Find('d'), nullptr);
}

TEST(DrawText, DrawsGlyphsKeyedWithRowOneAtY) {
  CGapiBitmapFont g(nullptr);
  MakeFontImage(g, {3, 5, 2}, {kA, kB, kC}, 4);
  Set(g, 1, 2, kMagenta);   // a hole inside A
  ASSERT_EQ(g.CreateFont(WTEXT("ABC"), kMagenta, 0, nullptr), 0);
  CGapiSurface dst(nullptr);
  Fill(dst, 20, 8, kBack);
  ASSERT_EQ(dst.DrawTextW(2, 3, WTEXT("AzB"), &g, GDDRAWTEXT_LEFT, nullptr, 0, nullptr), 0);
  EXPECT_EQ(dst.PixelAt(2, 2), kBack);   // the marker row is not drawn
  EXPECT_EQ(dst.PixelAt(2, 3), kA);
  EXPECT_EQ(dst.PixelAt(3, 4), kBack);   // the hole shows the background
  EXPECT_EQ(dst.PixelAt(4, 5), kA);
  EXPECT_EQ(dst.PixelAt(2, 6), kBack);
  EXPECT_EQ(dst.PixelAt(5, 3), kB);   // z draws nothing and takes no room
  EXPECT_EQ(dst.PixelAt(9, 5), kB);
  EXPECT_EQ(dst.PixelAt(10, 3), kBack);
}

TEST(DrawText, CentresOnXAndAppliesOpacity) {
  CGapiBitmapFont f(nullptr);
  MakeAbc(f);
  CGapiSurface dst(nullptr);
  Fill(dst, 20, 4, kBack);
  // "AB" is 8 wide: centred on 10 it runs from 6 to 13.
  ASSERT_EQ(dst.DrawTextW(10, 0, WTEXT("AB"), &f, GDDRAWTEXT_CENTER, nullptr, 0, nullptr), 0);
  EXPECT_EQ(dst.PixelAt(5, 0), kBack);
  EXPECT_EQ(dst.PixelAt(6, 0), kA);
  EXPECT_EQ(dst.PixelAt(13, 0), kB);
  EXPECT_EQ(dst.PixelAt(14, 0), kBack);

  Fill(dst, 20, 4, kBack);
  GDBLTFASTFX fx = {};
  fx.opacity = 128;
  ASSERT_EQ(dst.DrawTextW(0, 0, WTEXT("C"), &f, GDDRAWTEXT_LEFT_ALIGNED, nullptr, GDBLTFAST_OPACITY, &fx), 0);
  EXPECT_TRUE(Near(dst.PixelAt(0, 0), 0x661a1a));
}

TEST(DrawText, ClipsAtEveryEdge) {
  CGapiBitmapFont f(nullptr);
  MakeAbc(f);
  for (auto [x, y] : {std::pair{-4, 0}, {15, 0}, {0, -2}, {0, 3}, {-100, -100}, {2000000000, 5}, {-2000000000, 0}}) {
    CGapiSurface dst(nullptr);
    Fill(dst, 16, 4, kBack);
    EXPECT_EQ(dst.DrawTextW(x, y, WTEXT("ABCABC"), &f, 0, nullptr, 0, nullptr), 0);
  }
  CGapiSurface dst(nullptr);
  Fill(dst, 16, 4, kBack);
  ASSERT_EQ(dst.DrawTextW(-4, 2, WTEXT("AB"), &f, 0, nullptr, 0, nullptr), 0);
  EXPECT_EQ(dst.PixelAt(0, 2), kB);   // B starts at -1
  EXPECT_EQ(dst.PixelAt(3, 3), kB);
  EXPECT_EQ(dst.PixelAt(4, 3), kBack);
}

// Text is laid glyph row by glyph row without calling pixman; every byte of every pixel (the unused top
// byte of the destination's too) must be what pixman's OVER of each glyph makes, through a solid mask
// when faded: glyphs wider and narrower than four pixels, with holes of the key, over a varied
// destination, cut at the surface's left edge and at a clipper.
TEST(DrawText, LaysEveryByteAsPixmanOverDoes) {
  const std::vector<int> widths = {3, 9, 2, 6};
  constexpr uint32_t kH = 6, kW = 40, kRows = kH - 1;
  CGapiBitmapFont f(nullptr);
  MakeFontImage(f, widths, {kA, kB, kC, 0x808080}, kH);
  for (int y = 1; y < int(kH); ++y)   // glyph pixels of many values, and holes of the key
    for (int x = 0; x < int(f.GetWidth()); ++x)
      Set(f, x, y, (x * 7 + y * 3) % 5 == 0 ? kMagenta : (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) & 0xffffff);
  ASSERT_EQ(f.CreateFont(WTEXT("ABCD"), kMagenta, 0, nullptr), 0);
  // The atlas as pixman sees it: the key empty, every other pixel opaque.
  std::vector<uint32_t> atlas(size_t(f.GetWidth()) * kRows);
  for (uint32_t y = 0; y < kRows; ++y)
    for (uint32_t x = 0; x < f.GetWidth(); ++x) {
      const uint32_t p = f.PixelAt(int(x), int(y + 1));
      atlas[y * f.GetWidth() + x] = p == kMagenta ? 0u : (p | 0xff000000u);
    }
  const int starts[] = {0, 3, 12, 14};   // where each glyph stands in the font image
  for (uint32_t opacity : {255u, 254u, 200u, 128u, 1u}) {
    for (bool clipped : {false, true}) {
      SCOPED_TRACE(testing::Message() << "opacity " << opacity << (clipped ? ", clipped" : ""));
      CGapiSurface ours(nullptr);
      Fill(ours, kW, kH + 2, 0);
      uint32_t* p = ours.Pixels();
      for (size_t i = 0; i < size_t(kW) * (kH + 2); ++i) p[i] = uint32_t(i) * 0x9e3779b9u;
      std::vector<uint32_t> ref(p, p + size_t(kW) * (kH + 2));
      const RECT clip{0, 2, 31, int(kH) + 2};
      if (clipped) ours.SetClipper(&clip);
      GDBLTFASTFX fx = {};
      fx.opacity = opacity;
      const int x0 = -2, y0 = 1;
      ASSERT_EQ(ours.DrawTextW(x0, y0, WTEXT("ABCDDCBA"), &f, GDDRAWTEXT_LEFT_ALIGNED, nullptr, GDBLTFAST_OPACITY, &fx),
                0);

      pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, int(kW), int(kH) + 2, ref.data(), int(kW) * 4);
      pixman_image_t* src =
          pixman_image_create_bits(PIXMAN_a8r8g8b8, int(f.GetWidth()), int(kRows), atlas.data(), int(f.GetWidth()) * 4);
      const uint16_t a = uint16_t(opacity * 0x101);
      const pixman_color_t c{a, a, a, a};
      pixman_image_t* mask = opacity < 255 ? pixman_image_create_solid_fill(&c) : nullptr;
      pixman_region32_t region;
      pixman_region32_init_rect(&region, clip.left, clip.top, uint32_t(clip.right - clip.left),
                                uint32_t(clip.bottom - clip.top));
      if (clipped) pixman_image_set_clip_region32(dst, &region);
      int pen = x0;
      for (char ch : std::string("ABCDDCBA")) {
        const int g = ch - 'A';
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, starts[g], 0, 0, 0, pen, y0, widths[size_t(g)],
                                 int(kRows));
        pen += widths[size_t(g)];
      }
      pixman_region32_fini(&region);
      if (mask) pixman_image_unref(mask);
      pixman_image_unref(src);
      pixman_image_unref(dst);
      EXPECT_EQ(DifferingPixels(ours, ref), 0);
    }
  }
}

// The loader fills a font from its file a second time after making it.
TEST(BitmapFont, GlyphsSurviveTheImageBeingLoadedAgain) {
  TempFolder dir;
  auto writeFont = [&](const std::string& name, const std::vector<int>& widths, uint32_t colour) {
    uint32_t w = 0;
    for (int gw : widths) w += uint32_t(gw);
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < 3; ++y) {
      int x = 0;
      for (int gw : widths)
        for (int i = 0; i < gw; ++i, ++x) {
          uint32_t c = y == 0 ? (i == 0 ? kRed : kMagenta) : colour;
          raw.insert(raw.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    }
    WriteFile(dir / name, EncodePng(w, 3, SPNG_COLOR_TYPE_TRUECOLOR, 8, raw));
    return U16(dir / name);
  };
  const std::u16string same = writeFont("same.png", {4, 6}, 0x00ff00);
  const std::u16string other = writeFont("other.png", {7, 3}, 0x0000ff);
  const std::u16string tooFew = writeFont("few.png", {5}, 0xffffff);

  CGapiBitmapFont f(nullptr);
  ASSERT_EQ(f.CreateSurface(0, W(same)), 0);
  ASSERT_EQ(f.CreateFont(WTEXT("go"), kMagenta, 0, nullptr), 0);
  ASSERT_EQ(f.CreateSurface(0, W(same)), 0);
  uint32_t width = 0;
  f.GetStringWidth(WTEXT("go"), &width);
  EXPECT_EQ(width, 10u);

  // A different layout is cut again from the new image.
  ASSERT_EQ(f.CreateSurface(0, W(other)), 0);
  ASSERT_EQ(f.glyphs.size(), 2u);
  EXPECT_EQ(f.glyphs[1].x, 7);
  EXPECT_EQ(f.glyphs[1].width, 3);

  // An image with too few glyphs leaves the glyphs as they were, pixels included.
  ASSERT_EQ(f.CreateSurface(0, W(tooFew)), 0);
  ASSERT_EQ(f.glyphs.size(), 2u);
  CGapiSurface dst(nullptr);
  Fill(dst, 12, 2, kBack);
  ASSERT_EQ(dst.DrawTextW(0, 0, WTEXT("og"), &f, 0, nullptr, 0, nullptr), 0);
  EXPECT_EQ(dst.PixelAt(0, 0), 0x0000ffu);
  EXPECT_EQ(dst.PixelAt(9, 1), 0x0000ffu);
  EXPECT_EQ(dst.PixelAt(10, 0), kBack);
}

TEST(DrawText, RefusesMissingTextOrFont) {
  CGapiBitmapFont made(nullptr), unmade(nullptr);
  MakeAbc(made);
  CGapiSurface dst(nullptr);
  Fill(dst, 4, 4, kBack);
  EXPECT_NE(dst.DrawTextW(0, 0, nullptr, &made, 0, nullptr, 0, nullptr), 0);
  EXPECT_NE(dst.DrawTextW(0, 0, WTEXT("A"), nullptr, 0, nullptr, 0, nullptr), 0);
  EXPECT_NE(dst.DrawTextW(0, 0, WTEXT("A"), &unmade, 0, nullptr, 0, nullptr), 0);
  EXPECT_EQ(dst.DrawTextW(0, 0, WTEXT(""), &made, 0, nullptr, 0, nullptr), 0);
  uint32_t w = 1;
  EXPECT_NE(made.GetStringWidth(WTEXT("A"), nullptr), 0);
  EXPECT_NE(made.GetStringWidth(nullptr, &w), 0);
}
