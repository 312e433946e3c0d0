// Blits and fills pixel by pixel: colour key, opacity, clipping, scaling, rotation, alpha blending.
#include <pixman.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "gfx_test_support.h"

using namespace gfxtest;

namespace {

constexpr uint32_t kBack = 0x202020;

// Count of destination pixels that differ from the background.
int Changed(const CGapiSurface& s) {
  int n = 0;
  for (uint32_t y = 0; y < s.GetHeight(); ++y)
    for (uint32_t x = 0; x < s.GetWidth(); ++x) n += s.PixelAt(int(x), int(y)) != kBack;
  return n;
}

}   // namespace

TEST(BltFast, ColourKeyLeavesMagentaPixelsTransparent) {
  CGapiSurface dst(nullptr), src(nullptr);
  Fill(dst, 4, 1, kBack);
  Fill(src, 4, 1, 0x112233);
  Set(src, 1, 0, kMagenta);
  src.SetColorKey(kMagenta);
  ASSERT_EQ(dst.BltFast(0, 0, &src, nullptr, GDBLTFAST_KEYSRC, nullptr), 0);
  EXPECT_EQ(dst.PixelAt(0, 0), 0x112233u);
  EXPECT_EQ(dst.PixelAt(1, 0), kBack);
  // Without the flag the key is ignored and magenta is copied.
  ASSERT_EQ(dst.BltFast(0, 0, &src, nullptr, 0, nullptr), 0);
  EXPECT_EQ(dst.PixelAt(1, 0), kMagenta);
}

TEST(BltFast, OpacityBlendsWithinOne) {
  struct Case {
    uint32_t opacity;
    uint32_t src, dst;
  };
  const Case cases[] = {
      {128, 0xffffff, 0x000000}, {64, 0xff8000, 0x0080ff}, {254, 0x102030, 0xf0e0d0}, {1, 0xffffff, 0x000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    CGapiSurface dst(nullptr), src(nullptr);
    Fill(dst, 2, 2, c.dst);
    Fill(src, 2, 2, c.src);
    GDBLTFASTFX fx = {};
    fx.opacity = c.opacity;
    ASSERT_EQ(dst.BltFast(0, 0, &src, nullptr, GDBLTFAST_OPACITY, &fx), 0);
    uint32_t expected = 0;
    for (int shift : {16, 8, 0}) {
      int v = (Channel(c.src, shift) * int(c.opacity) + Channel(c.dst, shift) * (255 - int(c.opacity)) + 127) / 255;
      expected |= uint32_t(v) << shift;
    }
    EXPECT_TRUE(Near(dst.PixelAt(1, 1), expected));
  }
}

TEST(FillRect, FillsOpaqueOrBlendsWithItsOpacity) {
  CGapiSurface s(nullptr);
  Fill(s, 4, 4, 0x000000);
  RECT r{1, 1, 3, 3};
  ASSERT_EQ(s.FillRect(&r, 0xffffff, 0, nullptr), 0);
  EXPECT_EQ(s.PixelAt(1, 1), 0xffffffu);
  EXPECT_EQ(s.PixelAt(0, 0), 0u);
  EXPECT_EQ(s.PixelAt(3, 3), 0u);
  GDFILLRECTFX fx = {};
  fx.opacity = 128;
  RECT all{-5, -5, 50, 50};
  ASSERT_EQ(s.FillRect(&all, 0xffffff, GDFILLRECT_OPACITY, &fx), 0);
  EXPECT_TRUE(Near(s.PixelAt(0, 0), 0x808080));
  EXPECT_EQ(s.PixelAt(2, 2), 0xffffffu);
}

// A 4 x 4 source drawn at positions crossing each edge, and fully outside.
TEST(BltFast, ClipsToTheDestinationOnEveryEdge) {
  struct Case {
    const char* name;
    int x, y;
    int visible;
  };
  const Case cases[] = {{"left", -3, 2, 1 * 4},
                        {"top", 2, -3, 4 * 1},
                        {"right", 7, 2, 1 * 4},
                        {"bottom", 2, 7, 4 * 1},
                        {"corner", -2, -2, 2 * 2},
                        {"outside", 8, 0, 0},
                        {"far", -2000000000, 2000000000, 0},
                        {"cover", -1, -1, 8 * 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGapiSurface dst(nullptr), src(nullptr);
    Fill(dst, 8, 8, kBack);
    Fill(src, c.visible == 64 ? 10 : 4, c.visible == 64 ? 10 : 4, 0xabcdef);
    for (uint32_t flags : {0u, uint32_t(GDBLTFAST_KEYSRC)}) {
      src.SetColorKey(kMagenta);
      ASSERT_EQ(dst.BltFast(c.x, c.y, &src, nullptr, flags, nullptr), 0);
      EXPECT_EQ(Changed(dst), c.visible);
    }
    // The scaling blit and the alpha blit clip the same way.
    CGapiSurface d2(nullptr);
    Fill(d2, 8, 8, kBack);
    RECT dr{c.x, c.y, c.x + int(src.GetWidth()) * 2, c.y + int(src.GetHeight()) * 2};
    if (c.x > -1000 && c.x < 1000) {
      ASSERT_EQ(d2.Blt(&dr, &src, nullptr, GDBLT_STRETCH_SMOOTH, nullptr), 0);
      GDBLTFX fx = {};
      fx.rotation = 4500;
      ASSERT_EQ(d2.Blt(&dr, &src, nullptr, GDBLT_ROTATIONANGLE, &fx), 0);
    }
    CGapiSurface d3(nullptr);
    Fill(d3, 8, 8, kBack);
    ASSERT_EQ(d3.AlphaBltFast(c.x, c.y, &src, nullptr, &src, nullptr, 0, nullptr), 0);
    EXPECT_EQ(Changed(d3), c.visible);
  }
}

TEST(BltFast, SourceRectangleReachingPastItsSurfaceIsCutToIt) {
  CGapiSurface dst(nullptr), src(nullptr);
  Fill(dst, 8, 8, kBack);
  Fill(src, 4, 4, 0x010203);
  RECT r{-2, -2, 6, 6};
  ASSERT_EQ(dst.BltFast(0, 0, &src, &r, 0, nullptr), 0);
  EXPECT_EQ(dst.PixelAt(1, 1), kBack);
  EXPECT_EQ(dst.PixelAt(2, 2), 0x010203u);
  EXPECT_EQ(dst.PixelAt(5, 5), 0x010203u);
  EXPECT_EQ(dst.PixelAt(6, 6), kBack);
  EXPECT_EQ(Changed(dst), 16);
}

// Upright copies at full opacity are drawn without calling pixman; every byte of every pixel (the top
// byte too) must be what pixman's SRC of the picture, or OVER of its keyed copy, makes: rows wider and
// narrower than four pixels, cut at the destination's edges and by a clipper, with BltFast and with Blt.
TEST(BltFast, UprightCopiesLayEveryByteAsPixmanDoes) {
  constexpr int kW = 23, kH = 11, kDw = 30, kDh = 16;
  CGapiSurface src(nullptr);
  Fill(src, kW, kH, 0);
  uint32_t* sp = src.Pixels();
  for (int i = 0; i < kW * kH; ++i) sp[i] = (i * 7) % 5 == 0 ? (kMagenta | 0x5a000000u) : uint32_t(i) * 2654435761u;
  ASSERT_EQ(src.SetColorKey(kMagenta), 0);
  struct Case {
    int x, y;
    RECT part;
    bool keyed, clipped, stretched;
  };
  const Case cases[] = {{3, 2, {0, 0, kW, kH}, false, false, false},   {3, 2, {0, 0, kW, kH}, true, false, false},
                        {-5, -3, {2, 1, 21, 10}, false, false, false}, {-5, -3, {2, 1, 21, 10}, true, false, false},
                        {20, 9, {1, 1, 4, 9}, true, false, false},     {4, 4, {0, 0, kW, kH}, false, true, false},
                        {4, 4, {0, 0, kW, kH}, true, true, false},     {4, 4, {0, 0, kW, kH}, false, true, true},
                        {4, 4, {0, 0, kW, kH}, true, true, true}};
  const RECT clip{6, 5, 19, 13};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y << (c.keyed ? ", keyed" : "")
                                    << (c.clipped ? ", clipped" : "") << (c.stretched ? ", Blt" : ""));
    CGapiSurface ours(nullptr);
    Fill(ours, kDw, kDh, 0);
    uint32_t* p = ours.Pixels();
    for (int i = 0; i < kDw * kDh; ++i) p[i] = uint32_t(i) * 0x9e3779b9u;
    std::vector<uint32_t> ref(p, p + kDw * kDh);
    if (c.clipped) ours.SetClipper(&clip);
    if (c.stretched) {
      const RECT to{c.x, c.y, c.x + (c.part.right - c.part.left), c.y + (c.part.bottom - c.part.top)};
      ASSERT_EQ(ours.Blt(&to, &src, &c.part, c.keyed ? uint32_t(GDBLT_KEYSRC) : 0u, nullptr), 0);
    } else {
      ASSERT_EQ(ours.BltFast(c.x, c.y, &src, &c.part, c.keyed ? uint32_t(GDBLTFAST_KEYSRC) : 0u, nullptr), 0);
    }

    // The same copy through pixman itself: the picture, or its keyed copy (the key empty, the rest opaque).
    std::vector<uint32_t> from(size_t(kW) * kH);
    for (size_t i = 0; i < from.size(); ++i) {
      const uint32_t rgb = src.Pixels()[i] & 0xffffff;
      from[i] = !c.keyed ? src.Pixels()[i] : rgb == kMagenta ? 0u : (rgb | 0xff000000u);
    }
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kDw, kDh, ref.data(), kDw * 4);
    pixman_image_t* img =
        pixman_image_create_bits(c.keyed ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, kW, kH, from.data(), kW * 4);
    pixman_region32_t region;
    pixman_region32_init_rect(&region, clip.left, clip.top, uint32_t(clip.right - clip.left),
                              uint32_t(clip.bottom - clip.top));
    if (c.clipped) pixman_image_set_clip_region32(dst, &region);
    pixman_image_composite32(c.keyed ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, img, nullptr, dst, c.part.left, c.part.top, 0, 0,
                             c.x, c.y, c.part.right - c.part.left, c.part.bottom - c.part.top);
    pixman_region32_fini(&region);
    pixman_image_unref(img);
    pixman_image_unref(dst);
    EXPECT_EQ(DifferingPixels(ours, ref), 0);
  }
}

TEST(BltFast, ClipperNarrowsDrawingAndNullRestoresTheWholeSurface) {
  CGapiSurface dst(nullptr), src(nullptr);
  Fill(dst, 8, 8, kBack);
  Fill(src, 8, 8, 0x303030);
  RECT clip{2, 2, 4, 4};
  dst.SetClipper(&clip);
  ASSERT_EQ(dst.BltFast(0, 0, &src, nullptr, 0, nullptr), 0);
  EXPECT_EQ(Changed(dst), 4);
  dst.SetClipper(nullptr);
  ASSERT_EQ(dst.BltFast(0, 0, &src, nullptr, 0, nullptr), 0);
  EXPECT_EQ(Changed(dst), 64);
}

TEST(Blt, NearestScalingTakesWholePixels) {
  CGapiSurface dst(nullptr), src(nullptr);
  Fill(dst, 4, 4, kBack);
  Fill(src, 2, 2, 0);
  Set(src, 0, 0, 0xff0000);
  Set(src, 1, 0, 0x00ff00);
  Set(src, 0, 1, 0x0000ff);
  Set(src, 1, 1, 0xffffff);
  ASSERT_EQ(dst.Blt(nullptr, &src, nullptr, 0, nullptr), 0);
  const uint32_t expected[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.PixelAt(x, y), expected[(y / 2) * 2 + x / 2]) << x << "," << y;
}

// Smooth scaling of the middle frame of a three-frame strip whose neighbours and lower half differ: the
// frame's own edge pixels must come out pure.
TEST(Blt, SmoothScalingNeverSamplesOutsideTheSourceRectangle) {
  CGapiSurface strip(nullptr);
  Fill(strip, 30, 20, 0);
  FillRect(strip, 0, 0, 10, 20, 0xff0000);
  FillRect(strip, 10, 0, 20, 10, 0x00ff00);
  FillRect(strip, 10, 10, 20, 20, 0x0000ff);
  FillRect(strip, 20, 0, 30, 20, 0xffffff);
  const RECT frame{10, 0, 20, 10};
  for (int size : {5, 7, 10, 23}) {
    SCOPED_TRACE(size);
    CGapiSurface dst(nullptr);
    Fill(dst, uint32_t(size), uint32_t(size), kBack);
    ASSERT_EQ(dst.Blt(nullptr, &strip, &frame, GDBLT_STRETCH_SMOOTH, nullptr), 0);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) ASSERT_EQ(dst.PixelAt(x, y), 0x00ff00u) << x << "," << y;
  }
}

TEST(Blt, KeyedScalingLeavesKeyedPixelsTransparent) {
  CGapiSurface dst(nullptr), src(nullptr);
  Fill(dst, 4, 2, kBack);
  Fill(src, 2, 1, 0x445566);
  Set(src, 1, 0, kMagenta);
  src.SetColorKey(kMagenta);
  GDBLTFX fx = {};
  ASSERT_EQ(dst.Blt(nullptr, &src, nullptr, GDBLT_KEYSRC | GDBLT_ROTATIONANGLE, &fx), 0);
  EXPECT_EQ(dst.PixelAt(1, 1), 0x445566u);
  EXPECT_EQ(dst.PixelAt(2, 0), kBack);
  EXPECT_EQ(dst.PixelAt(3, 1), kBack);
}

// A 9 x 9 square with a mark at the middle of its top edge, turned a quarter clockwise about the centre
// of a destination rectangle that stands off the surface's corner.
TEST(Blt, RotationTurnsClockwiseAboutTheDestinationCentre) {
  struct Case {
    int32_t angle;
    int x, y;
  };
  const Case cases[] = {{9000, 8, 4}, {18000, 4, 8}, {27000, 0, 4}, {36000, 4, 0}, {-9000, 0, 4}, {45000, 8, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    CGapiSurface src(nullptr), dst(nullptr);
    Fill(src, 9, 9, 0x000080);
    Set(src, 4, 0, 0xffff00);
    Fill(dst, 20, 20, kBack);
    GDBLTFX fx = {};
    fx.rotation = c.angle;
    RECT dr{5, 6, 14, 15};
    ASSERT_EQ(dst.Blt(&dr, &src, nullptr, GDBLT_ROTATIONANGLE, &fx), 0);
    EXPECT_EQ(dst.PixelAt(5 + c.x, 6 + c.y), 0xffff00u);
    EXPECT_EQ(dst.PixelAt(5 + 4, 6 + 4), 0x000080u);
    EXPECT_EQ(dst.PixelAt(4, 6), kBack);   // nothing outside the destination rectangle
    EXPECT_EQ(dst.PixelAt(14, 14), kBack);
  }
}

TEST(Blt, TurnedImageLeavesTheCornersItDoesNotReach) {
  CGapiSurface src(nullptr), dst(nullptr);
  Fill(src, 20, 20, 0x00ff00);
  Fill(dst, 20, 20, kBack);
  GDBLTFX fx = {};
  fx.rotation = 4500;
  ASSERT_EQ(dst.Blt(nullptr, &src, nullptr, GDBLT_ROTATIONANGLE, &fx), 0);
  EXPECT_EQ(dst.PixelAt(0, 0), kBack);
  EXPECT_EQ(dst.PixelAt(19, 19), kBack);
  EXPECT_EQ(dst.PixelAt(10, 10), 0x00ff00u);
  EXPECT_EQ(dst.PixelAt(10, 0), 0x00ff00u);
}

// A plain turn is drawn without pixman's general path; it must pick exactly the pixels pixman's nearest
// filter picks, at any angle, for a source rectangle inside a bigger image and a clipped destination.
TEST(Blt, PlainTurnSamplesTheSamePixelsAsPixman) {
  constexpr int kW = 37, kH = 29;
  CGapiSurface src(nullptr);
  Fill(src, kW, kH, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) Set(src, x, y, uint32_t(x * 2654435761u ^ y * 40503u) & 0xffffff);
  const RECT sr{3, 2, 33, 27};    // a 30 x 25 rectangle of the image
  const RECT dr{-4, 5, 27, 31};   // scaled a little, partly off the destination's left edge
  for (int32_t angle : {100, 1234, 4500, 9000, 13050, 27000, 33300}) {
    SCOPED_TRACE(angle);
    CGapiSurface ours(nullptr);
    Fill(ours, 40, 40, kBack);
    GDBLTFX fx = {};
    fx.rotation = angle;
    ASSERT_EQ(ours.Blt(&dr, &src, &sr, GDBLT_ROTATIONANGLE, &fx), 0);

    // The same turn through pixman itself.
    std::vector<uint32_t> ref(40 * 40, kBack), view(size_t(30 * 25));
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 30; ++x) view[size_t(y * 30 + x)] = src.PixelAt(3 + x, 2 + y);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, 40, 40, ref.data(), 40 * 4);
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_x8r8g8b8, 30, 25, view.data(), 30 * 4);
    const double kx = 30.0 / 31.0, ky = 25.0 / 26.0, a = angle * (std::numbers::pi / 18000.0);
    const double c = std::cos(a), s = std::sin(a), hx = 31 / 2.0, hy = 26 / 2.0;
    pixman_f_transform ft = {{{kx * c, kx * s, 30 / 2.0 - kx * (c * hx + s * hy)},
                              {-ky * s, ky * c, 25 / 2.0 - ky * (-s * hx + c * hy)},
                              {0, 0, 1}}};
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &ft);
    pixman_image_set_transform(img, &t);
    pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_OVER, img, nullptr, dst, 4, 0, 0, 0, 0, 5, 27, 26);
    pixman_image_unref(img);
    pixman_image_unref(dst);
    int differ = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) differ += (ours.PixelAt(x, y) != (ref[size_t(y * 40 + x)] & 0xffffff));
    EXPECT_EQ(differ, 0);
  }
}

TEST(AlphaBltFast, BlendsByTheGreyLevelOfTheAlphaRectangle) {
  // Colour on top, grey levels below: 255, 128, 0.
  CGapiSurface img(nullptr), dst(nullptr);
  Fill(img, 3, 2, 0xffffff);
  Set(img, 0, 1, 0xffffff);
  Set(img, 1, 1, 0x808080);
  Set(img, 2, 1, 0x000000);
  Fill(dst, 3, 1, 0x000000);
  RECT colour{0, 0, 3, 1}, alpha{0, 1, 3, 2};
  ASSERT_EQ(dst.AlphaBltFast(0, 0, &img, &colour, &img, &alpha, 0, nullptr), 0);
  EXPECT_EQ(dst.PixelAt(0, 0), 0xffffffu);
  EXPECT_TRUE(Near(dst.PixelAt(1, 0), 0x808080));
  EXPECT_EQ(dst.PixelAt(2, 0), 0x000000u);

  // The opacity multiplies in: 255 * 128/255 * 128/255 = 64.
  Fill(dst, 3, 1, 0x000000);
  GDALPHABLTFASTFX fx = {};
  fx.opacity = 128;
  ASSERT_EQ(dst.AlphaBltFast(0, 0, &img, &colour, &img, &alpha, GDALPHABLTFAST_OPACITY, &fx), 0);
  EXPECT_TRUE(Near(dst.PixelAt(0, 0), 0x808080));
  EXPECT_TRUE(Near(dst.PixelAt(1, 0), 0x404040));
  EXPECT_EQ(dst.PixelAt(2, 0), 0x000000u);

  // Changing the image's pixels is seen by the next blit.
  Set(img, 0, 0, 0x0000ff);
  ASSERT_EQ(dst.AlphaBltFast(0, 0, &img, &colour, &img, &alpha, 0, nullptr), 0);
  EXPECT_EQ(dst.PixelAt(0, 0), 0x0000ffu);
}

TEST(Blits, MissingSourceOrInvertedRectanglesAreRefused) {
  CGapiSurface dst(nullptr), src(nullptr);
  Fill(dst, 4, 4, kBack);
  Fill(src, 4, 4, 0);
  RECT inverted{3, 0, 1, 2};
  EXPECT_NE(dst.BltFast(0, 0, nullptr, nullptr, 0, nullptr), 0);
  EXPECT_NE(dst.Blt(nullptr, nullptr, nullptr, 0, nullptr), 0);
  EXPECT_NE(dst.AlphaBltFast(0, 0, &src, nullptr, nullptr, nullptr, 0, nullptr), 0);
  EXPECT_NE(dst.AlphaBltFast(0, 0, &src, &inverted, &src, nullptr, 0, nullptr), 0);
  EXPECT_NE(dst.AlphaBltFast(0, 0, &src, nullptr, &src, &inverted, 0, nullptr), 0);
  // The kept blend refuses what the plain one refuses.
  CGapiBlendMemo memo;
  EXPECT_NE(dst.AlphaBltFastKept(0, 0, nullptr, nullptr, &src, nullptr, 0, nullptr, &memo), 0);
  EXPECT_NE(dst.AlphaBltFastKept(0, 0, &src, &inverted, &src, nullptr, 0, nullptr, &memo), 0);
  EXPECT_NE(dst.AlphaBltFastKept(0, 0, &src, nullptr, &src, &inverted, 0, nullptr, &memo), 0);
  EXPECT_NE(dst.BltFast(0, 0, &src, &inverted, 0, nullptr), 0);
  EXPECT_NE(dst.FillRect(&inverted, 0, 0, nullptr), 0);
  EXPECT_EQ(Changed(dst), 0);
  // Drawing onto or from an empty surface draws nothing and succeeds.
  CGapiSurface empty(nullptr);
  EXPECT_EQ(empty.BltFast(0, 0, &src, nullptr, 0, nullptr), 0);
  EXPECT_EQ(dst.BltFast(0, 0, &empty, nullptr, 0, nullptr), 0);
  EXPECT_EQ(empty.FillRect(nullptr, 0, 0, nullptr), 0);
}

// Every colour level against every grey level (and masks that are not grey), onto black: the blended
// colour is the colour times the mask's grey level, rounded.
TEST(AlphaBltFast, PremultipliesEveryLevelExactly) {
  constexpr int kW = 19, kH = 16;   // an odd width also covers the pixels left after groups of four
  CGapiSurface img(nullptr), dst(nullptr);
  Fill(img, kW, kH * 2, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      uint32_t r = uint32_t(x * 14) & 0xff, g = uint32_t(y * 17) & 0xff, b = uint32_t(x * y * 3) & 0xff;
      Set(img, x, y, (r << 16) | (g << 8) | b);
      uint32_t m = uint32_t(y * kW + x) * 7 % 256;
      Set(img, x, kH + y, (x % 5 == 0) ? ((m << 16) | (((m * 3) & 0xff) << 8) | (255 - m)) : m * 0x010101u);
    }
  for (int frame = 0; frame < 2; ++frame) {   // built once, then drawn again from the kept copy
    Fill(dst, kW, kH, 0);
    RECT colour{0, 0, kW, kH}, alpha{0, kH, kW, 2 * kH};
    ASSERT_EQ(dst.AlphaBltFast(0, 0, &img, &colour, &img, &alpha, 0, nullptr), 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint32_t c = img.PixelAt(x, y), m = img.PixelAt(x, kH + y);
        uint32_t a = (((m >> 16) & 0xff) + 2 * ((m >> 8) & 0xff) + (m & 0xff)) >> 2;
        uint32_t expected = 0;
        for (int shift : {16, 8, 0}) expected |= ((((c >> shift) & 0xff) * a + 127) / 255) << shift;
        ASSERT_EQ(dst.PixelAt(x, y), expected) << x << "," << y;
      }
  }
}

// The radar sweep turns a colour-over-alpha picture and blends it in one pass. It must give exactly the
// pixels of turning both halves into a blank scratch surface and drawing that with AlphaBltFast, at any
// angle and opacity, for halves of the same height and of different heights, placed partly off the
// destination.
TEST(AlphaBltRotated, GivesThePixelsOfTurningIntoAScratchSurfaceAndBlending) {
  struct Case {
    const char* name;
    int w, h;   // the picture: colour rows over alpha rows
    int x, y;   // where it is drawn
    uint32_t opacity;
  };
  const Case cases[] = {{"even height, half opacity", 37, 58, 3, 3, 128},
                        {"odd height, alpha half taller", 31, 45, 2, 5, 128},
                        {"opaque", 37, 58, 3, 3, 255},
                        {"faint, off the top-left corner", 37, 58, -9, -7, 40},
                        {"off the bottom-right corner", 29, 40, 24, 30, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGapiSurface picture(nullptr);
    Fill(picture, uint32_t(c.w), uint32_t(c.h), 0);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint32_t v = uint32_t(x * 2654435761u ^ y * 40503u);
        // Colour above; below, grey levels of every kind, with clear and solid patches, some not grey.
        uint32_t alpha = (v >> 8) & 0xff;
        if (x % 7 == 0) alpha = 0;
        if (y % 5 == 0) alpha = 255;
        const bool colourRow = y < c.h / 2;
        Set(picture, x, y,
            colourRow ? (v & 0xffffff) | 0x5a000000u : (x % 11 == 3 ? (v & 0xffffff) : alpha * 0x010101u));
      }
    const RECT colour{0, 0, c.w, c.h / 2}, alpha{0, c.h / 2, c.w, c.h};
    for (int32_t angle : {0, 300, 4500, 9000, 13050, 27000, 35700, 36300}) {
      SCOPED_TRACE(angle);
      CGapiSurface ours(nullptr), theirs(nullptr);
      for (CGapiSurface* s : {&ours, &theirs}) {
        Fill(*s, 48, 52, 0);
        for (int y = 0; y < 52; ++y)
          for (int x = 0; x < 48; ++x) Set(*s, x, y, uint32_t(x * 40503u ^ y * 2654435761u) & 0xffffff);
      }
      GDALPHABLTFASTFX fx = {};
      fx.opacity = c.opacity;
      const uint32_t flags = c.opacity < 255 ? uint32_t(GDALPHABLTFAST_OPACITY) : 0u;
      ASSERT_EQ(ours.AlphaBltRotated(c.x, c.y, &picture, &colour, &picture, &alpha, angle, flags, &fx), 0);

      // Two steps: both halves turned into a blank surface, which is then blended.
      CGapiSurface work(nullptr);
      ASSERT_EQ(work.CreateSurface(GDSURFACE_BLANK, uint32_t(c.w), uint32_t(c.h)), 0);
      GDBLTFX turn = {};
      turn.rotation = angle;
      ASSERT_EQ(work.Blt(&colour, &picture, &colour, GDBLT_ROTATIONANGLE, &turn), 0);
      ASSERT_EQ(work.Blt(&alpha, &picture, &alpha, GDBLT_ROTATIONANGLE, &turn), 0);
      ASSERT_EQ(theirs.AlphaBltFast(c.x, c.y, &work, &colour, &work, &alpha, flags, &fx), 0);

      int differ = 0, drawn = 0;
      for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 48; ++x) {
          differ += ours.PixelAt(x, y) != theirs.PixelAt(x, y);
          drawn += theirs.PixelAt(x, y) != (uint32_t(x * 40503u ^ y * 2654435761u) & 0xffffff);
        }
      EXPECT_EQ(differ, 0);
      EXPECT_GT(drawn, 100);   // the case draws something worth comparing
    }
  }
}

TEST(AlphaBltRotated, RefusesRectanglesOutsideTheirSurface) {
  CGapiSurface picture(nullptr), dst(nullptr);
  Fill(picture, 10, 20, 0xffffff);
  Fill(dst, 10, 10, kBack);
  const RECT inside{0, 0, 10, 10}, below{0, 10, 10, 21}, inverted{5, 0, 2, 10};
  EXPECT_NE(dst.AlphaBltRotated(0, 0, &picture, &inside, &picture, &below, 100, 0, nullptr), 0);
  EXPECT_NE(dst.AlphaBltRotated(0, 0, &picture, &inverted, &picture, &inside, 100, 0, nullptr), 0);
  EXPECT_NE(dst.AlphaBltRotated(0, 0, nullptr, &inside, &picture, &inside, 100, 0, nullptr), 0);
  EXPECT_EQ(Changed(dst), 0);
}

// The sweep is drawn from a copy made once and kept: a new opacity, or a picture painted into, is seen by
// the next blit, still with the pixels of the two steps.
TEST(AlphaBltRotated, FollowsANewOpacityAndARepaintedPicture) {
  CGapiSurface picture(nullptr);
  Fill(picture, 20, 40, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x)
      Set(picture, x, y, y < 20 ? uint32_t(x * 12 + y * 7) * 0x010203u : uint32_t(x * 13) * 0x010101u);
  const RECT colour{0, 0, 20, 20}, alpha{0, 20, 20, 40};
  struct Step {
    const char* name;
    uint32_t opacity;
    bool repaint;
  };
  const Step steps[] = {{"half", 128, false},
                        {"half again", 128, false},
                        {"fainter", 60, false},
                        {"repainted", 60, true},
                        {"opaque", 255, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.repaint) FillRect(picture, 0, 0, 20, 10, 0xff8000);
    CGapiSurface ours(nullptr), theirs(nullptr), work(nullptr);
    Fill(ours, 24, 24, 0x336699);
    Fill(theirs, 24, 24, 0x336699);
    GDALPHABLTFASTFX fx = {};
    fx.opacity = step.opacity;
    ASSERT_EQ(ours.AlphaBltRotated(2, 2, &picture, &colour, &picture, &alpha, 2000, GDALPHABLTFAST_OPACITY, &fx), 0);
    ASSERT_EQ(work.CreateSurface(GDSURFACE_BLANK, 20, 40), 0);
    GDBLTFX turn = {};
    turn.rotation = 2000;
    ASSERT_EQ(work.Blt(&colour, &picture, &colour, GDBLT_ROTATIONANGLE, &turn), 0);
    ASSERT_EQ(work.Blt(&alpha, &picture, &alpha, GDBLT_ROTATIONANGLE, &turn), 0);
    ASSERT_EQ(theirs.AlphaBltFast(2, 2, &work, &colour, &work, &alpha, GDALPHABLTFAST_OPACITY, &fx), 0);
    int differ = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) differ += ours.PixelAt(x, y) != theirs.PixelAt(x, y);
    EXPECT_EQ(differ, 0);
  }
}

namespace {

// What lies under a kept blit in one frame: a pattern of its own for each seed, every byte of every
// pixel (the unused top byte too) different, with single pixels changed where a case says.
struct Under {
  uint32_t seed;
  std::vector<std::pair<int, int>> changed;   // pixels given another value
};

// Seed 0 is one plain colour all over, on which a picture that moves finds the same pixels under it.
void PaintUnder(CGapiSurface& s, const Under& u) {
  uint32_t* p = s.Pixels();
  for (int y = 0; y < int(s.GetHeight()); ++y)
    for (int x = 0; x < int(s.GetWidth()); ++x)
      p[y * s.Stride() + x] =
          u.seed == 0 ? 0x5a336699u : (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u) ^ (u.seed * 0x9e3779b9u);
  for (auto [x, y] : u.changed) p[y * s.Stride() + x] ^= 0x00010101u;
}

// A picture's colour (w x h) and its alpha (w x h, on a surface of its own): soft and solid alpha, clear
// columns and a clear first row, so that each row's covered span starts and ends inside the picture.
void PaintColour(CGapiSurface& colour, int w, int h, uint32_t tint) {
  Fill(colour, uint32_t(w), uint32_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Set(colour, x, y, (uint32_t(x * 2654435761u ^ y * 40503u) ^ tint) & 0xffffff);
}

void PaintAlpha(CGapiSurface& alpha, int w, int h, uint32_t tint) {
  Fill(alpha, uint32_t(w), uint32_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t a = ((uint32_t(x * 2654435761u ^ y * 40503u) ^ tint) >> 8) & 0xff;
      if (y % 4 == 1) a = 200;
      if (y % 4 == 3) a = 255;
      if (x == 0 || x == w - 1 || x % 6 == 4 || y == 0) a = 0;
      Set(alpha, x, y, a * 0x010101u);
    }
}

}   // namespace

// A kept blit draws, frame after frame, exactly the pixels of AlphaBltFast (all four bytes): when what
// lies under it is the same again, differs in one pixel at either end of a row's covered span, is new
// all over, returns to a frame seen before, or cycles through more frames than are kept; when the
// picture is painted into, moves, is faded, or reaches off the surface. And it copies what it kept
// where the same under comes back.
TEST(AlphaBltFastKept, GivesThePixelsOfAlphaBltFastFrameAfterFrame) {
  // The picture; its rows 1, 5 and 9 are translucent, and 3, 7 and 11 opaque, but for the clear columns
  // 0, 4, 10, 16, 22 and 28 (and kW - 1), so that in them the first covered column is 1 and the last kW - 3.
  constexpr int kW = 30, kH = 12;
  struct Frame {
    const char* name;
    Under under;
    int x, y;
    uint32_t opacity;
    int repaint;   // 1: the colour painted into, 2: the alpha
    int kept;      // kCopied: all of it was kept, nothing blended; kBlended: some pixels blended
  };
  constexpr int kBlended = 0, kCopied = 1, kEither = 2;
  const Frame frames[] = {
      {"first", {1, {}}, 5, 4, 255, 0, kBlended},
      {"the same under again", {1, {}}, 5, 4, 255, 0, kCopied},
      {"new all over", {2, {}}, 5, 4, 255, 0, kBlended},
      {"back to the first", {1, {}}, 5, 4, 255, 0, kCopied},
      {"one pixel at a row's first covered column", {1, {{5 + 1, 4 + 5}}}, 5, 4, 255, 0, kBlended},
      {"one pixel at a row's last covered column", {1, {{5 + 1, 4 + 5}, {5 + kW - 3, 4 + 1}}}, 5, 4, 255, 0,
       kBlended},
      {"that under once more", {1, {{5 + 1, 4 + 5}, {5 + kW - 3, 4 + 1}}}, 5, 4, 255, 0, kCopied},
      {"a third", {3, {}}, 5, 4, 255, 0, kBlended},
      {"a fourth", {4, {}}, 5, 4, 255, 0, kBlended},
      {"a fifth, more than are kept", {5, {}}, 5, 4, 255, 0, kBlended},
      // Changed three frames running, the rows are blended without looking for a while.
      {"a sixth", {6, {}}, 5, 4, 255, 0, kBlended},
      {"the second again, no longer kept", {2, {}}, 5, 4, 255, 0, kBlended},
      {"the sixth again", {6, {}}, 5, 4, 255, 0, kEither},
      {"the fifth, one pixel changed at a row's end", {5, {{5 + kW - 3, 4 + 9}}}, 5, 4, 255, 0, kBlended},
      {"the fifth, one more pixel at that row's start", {5, {{5 + kW - 3, 4 + 9}, {5 + 1, 4 + 9}}}, 5, 4, 255, 0,
       kBlended},
      {"the fifth, both pixels back", {5, {}}, 5, 4, 255, 0, kBlended},
      {"the colour painted into", {5, {}}, 5, 4, 255, 1, kBlended},
      {"the alpha painted into", {5, {}}, 5, 4, 255, 2, kBlended},
      {"on a plain under", {0, {}}, 5, 4, 255, 0, kBlended},
      {"moved a pixel on the plain under", {0, {}}, 6, 4, 255, 0, kBlended},
      {"faded", {5, {}}, 6, 4, 140, 0, kBlended},
      {"faded, the same again", {5, {}}, 6, 4, 140, 0, kCopied},
      {"off the top-left corner", {5, {}}, -7, -3, 255, 0, kBlended},
      {"off the bottom-right corner", {6, {}}, 20, 22, 200, 0, kBlended},
  };

  CGapiSurface picture(nullptr), mask(nullptr);
  PaintColour(picture, kW, kH, 0);
  PaintAlpha(mask, kW, kH, 0);
  const RECT colour{0, 0, kW, kH}, alpha{0, 0, kW, kH};
  CGapiSurface ours(nullptr), theirs(nullptr);
  Fill(ours, 40, 30, 0);
  Fill(theirs, 40, 30, 0);
  CGapiBlendMemo memo;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.name);
    if (f.repaint == 1) PaintColour(picture, kW, kH, 0x123456);
    if (f.repaint == 2) PaintAlpha(mask, kW, kH, 0x654321);
    PaintUnder(ours, f.under);
    PaintUnder(theirs, f.under);
    GDALPHABLTFASTFX fx = {};
    fx.opacity = f.opacity;
    const uint32_t flags = f.opacity < 255 ? uint32_t(GDALPHABLTFAST_OPACITY) : 0u;
    ASSERT_EQ(ours.AlphaBltFastKept(f.x, f.y, &picture, &colour, &mask, &alpha, flags, &fx, &memo), 0);
    ASSERT_EQ(theirs.AlphaBltFast(f.x, f.y, &picture, &colour, &mask, &alpha, flags, &fx), 0);
    int differ = 0;
    for (int i = 0; i < 40 * 30; ++i) differ += ours.Pixels()[i] != theirs.Pixels()[i];
    EXPECT_EQ(differ, 0);
    if (f.kept == kCopied) {
      EXPECT_EQ(memo.LastBlended(), 0u);
    } else if (f.kept == kBlended) {
      EXPECT_GT(memo.LastBlended(), 0u);
    }
  }
  // Forgotten, it blends again.
  memo.Clear();
  PaintUnder(ours, {6, {}});
  ASSERT_EQ(ours.AlphaBltFastKept(20, 22, &picture, &colour, &mask, &alpha, 0, nullptr, &memo), 0);
  EXPECT_GT(memo.LastBlended(), 0u);
}

// Drawn a part at a time through a clipper, as a retained surface draws again only its changed parts, a
// kept blit draws exactly what AlphaBltFast draws through the same clipper, and nothing outside it:
// pixels it kept from one part serve the next. A memo's rows start out as the picture over black, so a
// part never blended before is a copy on black, and is blended on anything else.
TEST(AlphaBltFastKept, DrawnAPartAtATimeGivesThePixelsOfAlphaBltFast) {
  constexpr int kW = 30, kH = 12, kSurfaceW = 40, kSurfaceH = 30;
  struct Part {
    const char* name;
    RECT clip;        // empty: no clipper
    uint32_t under;   // 0: black; else a pattern's seed
    bool copied;      // all of it was kept
  };
  const Part parts[] = {
      {"the left half", {0, 0, 20, 30}, 0, false},
      {"the right half, never blended there, on black", {20, 0, 40, 30}, 0, true},
      {"the whole on black, every part kept", {0, 0, 0, 0}, 0, true},
      {"the right half on a pattern", {20, 0, 40, 30}, 2, false},
      {"a band across both halves, on a new under", {0, 8, 40, 12}, 3, false},
      {"the same band again", {0, 8, 40, 12}, 3, true},
      {"the whole on that under", {0, 0, 0, 0}, 3, false},
      {"a corner of it", {0, 0, 12, 9}, 3, true},
  };
  CGapiSurface picture(nullptr), mask(nullptr);
  PaintColour(picture, kW, kH, 0x2468ac);
  PaintAlpha(mask, kW, kH, 0x13579b);
  const RECT colour{0, 0, kW, kH}, alpha{0, 0, kW, kH};
  CGapiSurface ours(nullptr), theirs(nullptr);
  Fill(ours, kSurfaceW, kSurfaceH, 0);
  Fill(theirs, kSurfaceW, kSurfaceH, 0);
  CGapiBlendMemo memo;
  for (const Part& p : parts) {
    SCOPED_TRACE(p.name);
    for (CGapiSurface* s : {&ours, &theirs}) {
      if (p.under == 0) {
        std::fill(s->Pixels(), s->Pixels() + kSurfaceW * kSurfaceH, 0u);
      } else {
        PaintUnder(*s, {p.under, {}});
      }
      s->SetClipper(p.clip.right > p.clip.left ? &p.clip : nullptr);
    }
    ASSERT_EQ(ours.AlphaBltFastKept(5, 9, &picture, &colour, &mask, &alpha, 0, nullptr, &memo), 0);
    ASSERT_EQ(theirs.AlphaBltFast(5, 9, &picture, &colour, &mask, &alpha, 0, nullptr), 0);
    int differ = 0;
    for (int i = 0; i < kSurfaceW * kSurfaceH; ++i) differ += ours.Pixels()[i] != theirs.Pixels()[i];
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(memo.LastBlended() == 0, p.copied) << memo.LastBlended() << " pixels blended";
  }
}
