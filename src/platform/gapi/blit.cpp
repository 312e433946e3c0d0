// Blits and fills. Every operation clips to its destination surface (and to the clipper, when one is
// set), so sprites drawn partly off the screen never read or write outside a surface.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "platform/gapi.h"
#include "platform/gapi/call_check.h"
#include "platform/gapi/surface_access.h"
#include "platform/gapi/turn.h"
#include "platform/pixel_rows.h"

namespace {

using gapi::Empty;
using gapi::Intersect;
using gapi::NormalAngle;
using gapi::OpacityOf;
using gapi::OverRow;
using gapi::SameRect;
using gapi::TurnedSourceSpan;
using gapi::TurnTransform;

// A source rectangle `src` (already inside its surface) placed with its corner at (x, y) and clipped to
// `clip`: the destination rectangle and the matching source corner. 64-bit so that positions near the
// ends of the 32-bit range cannot overflow.
struct Placement {
  int32_t sx, sy, dx, dy, w, h;
};

bool Place(int64_t x, int64_t y, const RECT& src, const RECT& clip, Placement& out) {
  int64_t w = src.right - src.left, h = src.bottom - src.top;
  int64_t l = x, t = y, r = x + w, b = y + h;
  int64_t cl = l > clip.left ? l : clip.left, ct = t > clip.top ? t : clip.top;
  int64_t cr = r < clip.right ? r : clip.right, cb = b < clip.bottom ? b : clip.bottom;
  if (cr <= cl || cb <= ct) return false;
  out = Placement{int32_t(src.left + (cl - l)),
                  int32_t(src.top + (ct - t)),
                  int32_t(cl),
                  int32_t(ct),
                  int32_t(cr - cl),
                  int32_t(cb - ct)};
  return true;
}

// Clips a source rectangle to its surface, moving the placement point with its top-left corner.
RECT ClipSource(const RECT& r, const CGapiSurface& s, int64_t& x, int64_t& y) {
  RECT c = Intersect(r, gapi::Bounds(s));
  x += int64_t(c.left) - r.left;
  y += int64_t(c.top) - r.top;
  return c;
}

struct MaskRef {
  pixman_image_t* image = nullptr;
  explicit MaskRef(uint32_t opacity) {
    if (opacity < 255) image = gapi::OpacityMask(opacity);
  }
  ~MaskRef() {
    if (image) pixman_image_unref(image);
  }
};

// An upright copy at full opacity, as pixman makes it without a call into it for each rectangle (a frame
// copies many small ones): SRC of the picture copies every pixel; OVER of its keyed copy, whose pixels
// are opaque or empty, lays each opaque pixel as it is and leaves the destination under the empty ones.
// False when pixman is to draw it: a plain copy from the surface onto itself, whose rows may overlap.
bool CopyRows(CGapiSurface& dst, CGapiSurface& source, bool keyed, const Placement& pl) {
  const uint32_t* from = nullptr;
  if (keyed) {
    if (!GapiAccess::Keyed(source)) return true;
    from = GapiAccess::KeyedBits(source);
  } else {
    if (&source == &dst) return false;
    from = GapiAccess::Bits(source);
  }
  const size_t srcStride = source.GetWidth(), dstStride = dst.GetWidth();
  from += size_t(pl.sy) * srcStride + size_t(pl.sx);
  uint32_t* to = GapiAccess::Bits(dst) + size_t(pl.dy) * dstStride + size_t(pl.dx);
  for (int32_t row = 0; row < pl.h; ++row, from += srcStride, to += dstStride) {
    if (!keyed) {
      std::memcpy(to, from, size_t(pl.w) * 4);
      continue;
    }
    int32_t x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= pl.w; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
      const __m128i empty = _mm_cmpeq_epi32(s, _mm_setzero_si128());
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_or_si128(_mm_and_si128(empty, d), s));
    }
#endif
    for (; x < pl.w; ++x)
      if (from[x]) to[x] = from[x];
  }
  GapiAccess::Touch(dst);
  return true;
}

// Same size and upright: a plain copy, as BltFast would make it.
int32_t CopyUpright(CGapiSurface& dst, CGapiSurface& source, bool keyed, const RECT& sr, const RECT& dr,
                    const RECT& clip) {
  const Placement pl{int32_t(sr.left + (clip.left - dr.left)),
                     int32_t(sr.top + (clip.top - dr.top)),
                     clip.left,
                     clip.top,
                     clip.right - clip.left,
                     clip.bottom - clip.top};
  if (CopyRows(dst, source, keyed, pl)) return 0;
  pixman_image_t* src = GapiAccess::Image(source);
  if (!src) return 0;
  pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, GapiAccess::Image(dst), pl.sx, pl.sy, 0, 0, pl.dx, pl.dy, pl.w,
                           pl.h);
  GapiAccess::Touch(dst);
  return 0;
}

// Where pixman's nearest filter samples the first pixel of row `row` from column `left` of the
// destination rectangle (16.16, already less its rounding epsilon); each next pixel adds the transform's
// first column. False when the transform cannot map the point.
bool TurnedRowStart(const pixman_transform_t& t, int64_t left, int64_t row, int64_t& vx, int64_t& vy) {
  pixman_vector_t v = {{pixman_int_to_fixed(pixman_fixed_t(left)) + pixman_fixed_1 / 2,
                        pixman_int_to_fixed(pixman_fixed_t(row)) + pixman_fixed_1 / 2, pixman_fixed_1}};
  if (!pixman_transform_point_3d(&t, &v)) return false;
  vx = int64_t(v.vector[0]) - pixman_fixed_e;
  vy = int64_t(v.vector[1]) - pixman_fixed_e;
  return true;
}

// A turn reads the source along slanted lines, which the processor's prefetcher cannot follow; bring the
// rectangle in row by row first (a frame's sleep has usually pushed it out of the cache).
void PrefetchRows(const uint32_t* src, int64_t stride, int64_t w, int64_t h) {
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; x += 16) __builtin_prefetch(src + y * stride + x);
}

// A plain turn (no key, nearest pixel) is a copy of whatever lands inside the source rectangle. pixman has
// no fast path for turned images; this loop samples exactly as its nearest filter does (pixel centres,
// the same fixed-point steps) at a fraction of the cost.
void PlainTurn(CGapiSurface& dst, CGapiSurface& source, const RECT& sr, const RECT& dr, const RECT& clip,
               const pixman_transform_t& t) {
  const int64_t srcStride = source.GetWidth(), srcW = sr.right - sr.left, srcH = sr.bottom - sr.top;
  const uint32_t* __restrict src = GapiAccess::Bits(source) + int64_t(sr.top) * srcStride + sr.left;
  const int64_t stepX = t.matrix[0][0], stepY = t.matrix[1][0];
  PrefetchRows(src, srcStride, srcW, srcH);
  for (int32_t y = clip.top; y < clip.bottom; ++y) {
    int64_t vx, vy;
    if (!TurnedRowStart(t, clip.left - dr.left, y - dr.top, vx, vy)) continue;
    uint32_t* __restrict row = GapiAccess::Bits(dst) + int64_t(y) * dst.GetWidth();
    for (int32_t x = clip.left, end = clip.right; x < end; ++x, vx += stepX, vy += stepY) {
      const int64_t sx = vx >> 16, sy = vy >> 16;
      if (uint64_t(sx) < uint64_t(srcW) && uint64_t(sy) < uint64_t(srcH)) row[x] = src[sy * srcStride + sx];
    }
  }
  GapiAccess::Touch(dst);
}

// Keyed or smooth turns and every scaling: pixman samples from a view of exactly the source rectangle,
// so neither filter can reach a neighbouring strip frame or the alpha half below the colour half.
int32_t SampleThroughView(CGapiSurface& dst, CGapiSurface& source, bool keyed, bool smooth, int32_t angle,
                          const RECT& sr, const RECT& dr, const RECT& clip, const pixman_transform_t& t) {
  pixman_image_t* view = GapiAccess::View(source, keyed, sr);
  if (!view) return GDERR_OUTOFMEMORY;
  pixman_image_set_transform(view, &t);
  pixman_image_set_filter(view, smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
  // Scaling pads at the edges; a turned image leaves what lies outside it untouched.
  pixman_image_set_repeat(view, angle == 0 ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
  const pixman_op_t op = (keyed || angle != 0) ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  pixman_image_composite32(op, view, nullptr, GapiAccess::Image(dst), clip.left - dr.left, clip.top - dr.top, 0, 0,
                           clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  pixman_image_unref(view);
  GapiAccess::Touch(dst);
  return 0;
}

// --- blending a turned colour-over-alpha picture -----------------------------------------------------
// The same arithmetic as pixman's OVER of a premultiplied image through a solid opacity mask onto the
// destination (all four bytes, as its SSE2 path treats them), so that blending in one pass gives exactly
// the pixels of turning into a scratch surface and drawing that with AlphaBltFast.

// Each byte of x times a / 255, rounded.
inline uint32_t Mul4(uint32_t x, uint32_t a) {
  uint32_t rb = (x & 0xff00ffu) * a + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
  uint32_t ag = ((x >> 8) & 0xff00ffu) * a + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
  return rb | ag;
}

// Byte by byte x + y, saturating at 255.
inline uint32_t AddSaturated(uint32_t x, uint32_t y) {
  uint32_t rb = (x & 0xff00ffu) + (y & 0xff00ffu);
  rb = (rb | (0x1000100u - ((rb >> 8) & 0x10001u))) & 0xff00ffu;
  uint32_t ag = ((x >> 8) & 0xff00ffu) + ((y >> 8) & 0xff00ffu);
  ag = (ag | (0x1000100u - ((ag >> 8) & 0x10001u))) & 0xff00ffu;
  return rb | (ag << 8);
}

// The premultiplied pixel s, faded by `opacity` (255: not at all), laid over d.
inline uint32_t Over(uint32_t s, uint32_t d, uint32_t opacity) {
  if (opacity < 255) s = Mul4(s, opacity);
  return AddSaturated(s, Mul4(d, 255 - (s >> 24)));
}

// Colour times the grey level (r + 2g + b) / 4 of the alpha pixel, premultiplied, as AlphaBltFast makes it.
inline uint32_t PremultiplyPixel(uint32_t colour, uint32_t alpha) {
  const uint32_t grey = (((alpha >> 16) & 0xff) + 2 * ((alpha >> 8) & 0xff) + (alpha & 0xff)) >> 2;
  return (grey << 24) | (gapi::MulDiv255((colour >> 16) & 0xff, grey) << 16) |
         (gapi::MulDiv255((colour >> 8) & 0xff, grey) << 8) | gapi::MulDiv255(colour & 0xff, grey);
}

#if defined(__SSE2__)
// Each 16-bit t, a product of two bytes plus 0x80, divided by 255 (t * 0x101 >> 16). WebAssembly has no
// unsigned high multiply (emscripten's SSE2 header makes one of two widening multiplies and a shuffle);
// for t <= 0xff00, as every such t is, (t + (t >> 8)) >> 8 is the same number.
inline __m128i Div255(__m128i t) {
#if defined(__EMSCRIPTEN__)
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
#else
  return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
#endif
}
#endif

}   // namespace

void gapi::OverRow(const uint32_t* src, uint32_t* dst, int32_t n, uint32_t opacity) {
  int32_t x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), full = _mm_set1_epi16(0xff),
                fade = _mm_set1_epi16(int16_t(opacity));
  auto mul = [&](__m128i v, __m128i a) { return Div255(_mm_adds_epu16(_mm_mullo_epi16(v, a), half)); };
  auto alphaOf = [](__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  };
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) continue;   // nothing lands here
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    if (opacity < 255) {
      sLo = mul(sLo, fade);
      sHi = mul(sHi, fade);
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
    const __m128i dLo = mul(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(alphaOf(sLo), full));
    const __m128i dHi = mul(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(alphaOf(sHi), full));
    const __m128i out = _mm_adds_epu8(_mm_packus_epi16(sLo, sHi), _mm_packus_epi16(dLo, dHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
  }
#endif
  for (; x < n; ++x)
    if (src[x]) dst[x] = Over(src[x], dst[x], opacity);
}

namespace {

// The pixels i of a row, 0 <= i < n, whose sample position v + i * step (16.16) falls inside 0 .. limit:
// an interval [lo, hi), since the position moves one way along the row.
void InsideSpan(int64_t v, int64_t step, int64_t limit, int32_t n, int32_t& lo, int32_t& hi) {
  const int64_t end = limit << 16;   // inside: 0 <= v + i * step < end
  int64_t first = 0, last = n;       // as [first, last)
  if (step == 0) {
    if (v < 0 || v >= end) last = 0;
  } else if (step > 0) {
    if (v < 0) first = (-v + step - 1) / step;
    last = v >= end ? 0 : (end - v + step - 1) / step;
  } else {
    if (v >= end) first = (v - end) / -step + 1;
    last = v < 0 ? 0 : v / -step + 1;
  }
  lo = int32_t(std::clamp<int64_t>(first, 0, n));
  hi = int32_t(std::clamp<int64_t>(last, lo, n));
}

// Lays n pixels of a turned row of premultiplied pixels over dst, every one inside the picture: sampled
// from 16.16 position (x, y), a step of (dx, dy) each. A loop of its own, so that its few values stay in
// registers.
__attribute__((noinline)) void OverTurnedRow(const uint32_t* __restrict pre, int32_t stride, int32_t x, int32_t y,
                                             int32_t dx, int32_t dy, uint32_t* __restrict dst, int32_t n) {
  int32_t i = 0;
  auto sample = [&] {
    const uint32_t p = pre[(y >> 16) * stride + (x >> 16)];
    x += dx;
    y += dy;
    return p;
  };
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), full = _mm_set1_epi16(0xff);
  for (; i + 4 <= n; i += 4) {
    const uint32_t p0 = sample(), p1 = sample(), p2 = sample(), p3 = sample();
    if ((p0 | p1 | p2 | p3) == 0) continue;   // nothing lands here
    const __m128i s = _mm_setr_epi32(int32_t(p0), int32_t(p1), int32_t(p2), int32_t(p3));
    const __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    auto mul = [&](__m128i v, __m128i a) { return Div255(_mm_adds_epu16(_mm_mullo_epi16(v, a), half)); };
    auto inverseAlpha = [&](__m128i v) {
      return _mm_xor_si128(
          _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)), full);
    };
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i dLo = mul(_mm_unpacklo_epi8(d, zero), inverseAlpha(sLo));
    const __m128i dHi = mul(_mm_unpackhi_epi8(d, zero), inverseAlpha(sHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     _mm_adds_epu8(_mm_packus_epi16(sLo, sHi), _mm_packus_epi16(dLo, dHi)));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t p = sample();
    if (p) dst[i] = Over(p, dst[i], 255);
  }
}

// Both rectangles the same size turn alike: sample the library's premultiplied copy of colour times
// alpha (kept between frames while neither changes), a row at a time, and lay the part of each row that
// the turned picture covers over the destination.
void BlendTurnedPremultiplied(CGapiSurface& dst, CGapiSurface& source, const RECT& cr, CGapiSurface& alphaSource,
                              const RECT& ar, int32_t angle, uint32_t opacity, const Placement& pl, const RECT& area) {
  // Faded once while the picture and the opacity stay, rather than every pixel every frame.
  const uint32_t* __restrict pre = GapiAccess::AlphaComposedFaded(source, cr, alphaSource, ar, opacity);
  if (!pre) return;
  const int64_t w = cr.right - cr.left, h = cr.bottom - cr.top;
  const pixman_transform_t t = TurnTransform(w, h, w, h, angle);
  const int64_t stepX = t.matrix[0][0], stepY = t.matrix[1][0];
  // Only the part of the picture the area reads (the area may be one part of many).
  const RECT read = TurnedSourceSpan(t, area, w, h, 0);
  if (!Empty(read))
    PrefetchRows(pre + int64_t(read.top) * w + read.left, w, read.right - read.left, read.bottom - read.top);
  for (int32_t ly = area.top; ly < area.bottom; ++ly) {
    int64_t vx, vy;
    if (!TurnedRowStart(t, area.left, ly, vx, vy)) continue;
    int32_t xLo, xHi, yLo, yHi;
    InsideSpan(vx, stepX, w, pl.w, xLo, xHi);
    InsideSpan(vy, stepY, h, pl.w, yLo, yHi);
    const int32_t lo = std::max(xLo, yLo), hi = std::min(xHi, yHi);
    if (lo >= hi) continue;
    // Inside the picture every position fits 32 bits (its sides are below 32768).
    uint32_t* out = GapiAccess::Bits(dst) + int64_t(pl.dy + (ly - area.top)) * dst.GetWidth() + pl.dx;
    OverTurnedRow(pre, int32_t(w), int32_t(vx + int64_t(lo) * stepX), int32_t(vy + int64_t(lo) * stepY), int32_t(stepX),
                  int32_t(stepY), out + lo, hi - lo);
  }
}

// Rectangles of different sizes turn about different centres: sample each on its own (black, or no
// alpha, where its turn does not reach) and premultiply pixel by pixel.
void BlendTurnedApart(CGapiSurface& dst, CGapiSurface& source, const RECT& cr, CGapiSurface& alphaSource,
                      const RECT& ar, int32_t angle, uint32_t opacity, const Placement& pl, const RECT& area) {
  const int64_t cw = cr.right - cr.left, ch = cr.bottom - cr.top, aw = ar.right - ar.left, ah = ar.bottom - ar.top;
  const int64_t cStride = source.GetWidth(), aStride = alphaSource.GetWidth();
  const uint32_t* colour = GapiAccess::Bits(source) + int64_t(cr.top) * cStride + cr.left;
  const uint32_t* alpha = GapiAccess::Bits(alphaSource) + int64_t(ar.top) * aStride + ar.left;
  const pixman_transform_t tc = TurnTransform(cw, ch, cw, ch, angle), ta = TurnTransform(aw, ah, aw, ah, angle);
  std::vector<uint32_t> row(size_t(pl.w));
  for (int32_t ly = area.top; ly < area.bottom; ++ly) {
    int64_t cx = 0, cy = 0, ax = 0, ay = 0;
    const bool colourRow = TurnedRowStart(tc, area.left, ly, cx, cy),
               alphaRow = TurnedRowStart(ta, area.left, ly, ax, ay);
    for (int32_t i = 0; i < pl.w; ++i) {
      uint32_t c = 0, a = 0;
      if (colourRow) {
        const int64_t sx = cx >> 16, sy = cy >> 16;
        if (uint64_t(sx) < uint64_t(cw) && uint64_t(sy) < uint64_t(ch)) c = colour[sy * cStride + sx];
        cx += tc.matrix[0][0];
        cy += tc.matrix[1][0];
      }
      if (alphaRow) {
        const int64_t sx = ax >> 16, sy = ay >> 16;
        if (uint64_t(sx) < uint64_t(aw) && uint64_t(sy) < uint64_t(ah)) a = alpha[sy * aStride + sx];
        ax += ta.matrix[0][0];
        ay += ta.matrix[1][0];
      }
      row[size_t(i)] = PremultiplyPixel(c, a);
    }
    OverRow(row.data(), GapiAccess::Bits(dst) + int64_t(pl.dy + (ly - area.top)) * dst.GetWidth() + pl.dx, pl.w,
            opacity);
  }
}

// The part of an alpha blit's two rectangles that both share and that lies inside both surfaces, and
// where it lands on `dst`: false when nothing is drawn.
bool PlaceAlphaBlit(const CGapiSurface& dst, int32_t x, int32_t y, const CGapiSurface& source, const RECT& cr,
                    const CGapiSurface& alphaSource, const RECT& ar, RECT& colour, RECT& mask, Placement& pl) {
  // As offsets from the rectangles' corners.
  auto span = [](int64_t len, int64_t s0, int64_t sLimit, int64_t a0, int64_t aLimit, int64_t& lo, int64_t& hi) {
    lo = 0;
    if (-s0 > lo) lo = -s0;
    if (-a0 > lo) lo = -a0;
    hi = len;
    if (sLimit - s0 < hi) hi = sLimit - s0;
    if (aLimit - a0 < hi) hi = aLimit - a0;
  };
  const int64_t w = std::min<int64_t>(int64_t(cr.right) - cr.left, int64_t(ar.right) - ar.left);
  const int64_t h = std::min<int64_t>(int64_t(cr.bottom) - cr.top, int64_t(ar.bottom) - ar.top);
  int64_t x0, x1, y0, y1;
  span(w, cr.left, source.GetWidth(), ar.left, alphaSource.GetWidth(), x0, x1);
  span(h, cr.top, source.GetHeight(), ar.top, alphaSource.GetHeight(), y0, y1);
  if (x1 <= x0 || y1 <= y0) return false;
  colour = RECT{LONG(cr.left + x0), LONG(cr.top + y0), LONG(cr.left + x1), LONG(cr.top + y1)};
  mask = RECT{LONG(ar.left + x0), LONG(ar.top + y0), LONG(ar.left + x1), LONG(ar.top + y1)};
  const RECT local{0, 0, colour.right - colour.left, colour.bottom - colour.top};
  return Place(int64_t(x) + x0, int64_t(y) + y0, local, GapiAccess::ClipBounds(dst), pl);
}

// What an AlphaBltFast call lays over `dst`: its checked rectangles, where they land and the opacity.
// False when there is nothing to lay, with the call's result in `status` (an error, or 0 when nothing
// would show).
struct FastAlphaPlan {
  RECT colour, mask;
  Placement pl;
  uint32_t opacity = 0;
  int32_t status = 0;
};

bool PlanAlphaBltFast(const CGapiSurface& dst, int32_t x, int32_t y, const CGapiSurface* source, const RECT* sourceRect,
                      const CGapiSurface* alphaSource, const RECT* alphaRect, uint32_t flags,
                      const GDALPHABLTFASTFX* fx, FastAlphaPlan& plan) {
  plan.status = gapi::CheckAlphaBltFast(source, sourceRect, alphaSource, alphaRect);
  if (plan.status != 0) return false;
  const RECT cr = sourceRect ? *sourceRect : gapi::Bounds(*source);
  const RECT ar = alphaRect ? *alphaRect : gapi::Bounds(*alphaSource);
  if (!PlaceAlphaBlit(dst, x, y, *source, cr, *alphaSource, ar, plan.colour, plan.mask, plan.pl)) return false;
  plan.opacity = OpacityOf(flags, GDALPHABLTFAST_OPACITY, fx ? &fx->opacity : nullptr);
  return plan.opacity != 0;
}

}   // namespace

int32_t CGapiSurface::BltFast(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect, uint32_t flags,
                              const GDBLTFASTFX* fx) {
  BeforeDrawing(source, nullptr);
  if (const int32_t r = gapi::CheckBltFast(source, sourceRect)) return r;
  RECT sr = sourceRect ? *sourceRect : gapi::Bounds(*source);
  int64_t px = x, py = y;
  sr = ClipSource(sr, *source, px, py);
  Placement pl;
  if (Empty(sr) || !Place(px, py, sr, GapiAccess::ClipBounds(*this), pl)) return 0;

  const uint32_t opacity = OpacityOf(flags, GDBLTFAST_OPACITY, fx ? &fx->opacity : nullptr);
  if (opacity == 0) return 0;
  const bool keyed = (flags & GDBLTFAST_KEYSRC) && source->hasColorKey;
  if (opacity == 255 && GapiAccess::Image(*this) && CopyRows(*this, *source, keyed, pl)) return 0;
  pixman_image_t* src = keyed ? GapiAccess::Keyed(*source) : GapiAccess::Image(*source);
  pixman_image_t* dst = GapiAccess::Image(*this);
  if (!src || !dst) return 0;
  MaskRef mask(opacity);
  pixman_op_t op = (keyed || mask.image) ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  pixman_image_composite32(op, src, mask.image, dst, pl.sx, pl.sy, 0, 0, pl.dx, pl.dy, pl.w, pl.h);
  Touch();
  return 0;
}

int32_t CGapiSurface::Blt(const RECT* destRect, CGapiSurface* source, const RECT* sourceRect, uint32_t flags,
                          const GDBLTFX* fx) {
  BeforeDrawing(source, nullptr);
  if (const int32_t r = gapi::CheckBlt(*this, destRect, source, sourceRect)) return r;
  const RECT dr = destRect ? *destRect : gapi::Bounds(*this);
  const RECT sr = Intersect(sourceRect ? *sourceRect : gapi::Bounds(*source), gapi::Bounds(*source));
  const int64_t dw = int64_t(dr.right) - dr.left, dh = int64_t(dr.bottom) - dr.top;
  RECT clip = Intersect(dr, GapiAccess::ClipBounds(*this));
  if (Empty(sr) || dw == 0 || dh == 0 || Empty(clip)) return 0;

  const int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  const int32_t angle = (flags & GDBLT_ROTATIONANGLE) && fx ? NormalAngle(fx->rotation) : 0;
  const bool keyed = (flags & GDBLT_KEYSRC) && source->hasColorKey;
  if (!GapiAccess::Image(*this)) return 0;

  if (angle == 0 && sw == dw && sh == dh) return CopyUpright(*this, *source, keyed, sr, dr, clip);
  const pixman_transform_t t = TurnTransform(sw, sh, dw, dh, angle);
  if (angle != 0 && !keyed && !(flags & GDBLT_STRETCH_SMOOTH)) {
    PlainTurn(*this, *source, sr, dr, clip, t);
    return 0;
  }
  return SampleThroughView(*this, *source, keyed, flags & GDBLT_STRETCH_SMOOTH, angle, sr, dr, clip, t);
}

int32_t CGapiSurface::AlphaBltRotated(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect,
                                      CGapiSurface* alphaSource, const RECT* alphaRect, int32_t rotation,
                                      uint32_t flags, const GDALPHABLTFASTFX* fx) {
  BeforeDrawing(source, alphaSource);
  if (const int32_t r = gapi::CheckAlphaBltRotated(source, sourceRect, alphaSource, alphaRect)) return r;
  const RECT cr = sourceRect ? *sourceRect : gapi::Bounds(*source);
  const RECT ar = alphaRect ? *alphaRect : gapi::Bounds(*alphaSource);
  const int32_t cw = cr.right - cr.left, ch = cr.bottom - cr.top, aw = ar.right - ar.left, ah = ar.bottom - ar.top;

  // The blend covers what both turned rectangles share, placed at (x, y) and clipped.
  const RECT shared{0, 0, std::min(cw, aw), std::min(ch, ah)};
  Placement pl;
  if (Empty(shared) || !Place(x, y, shared, GapiAccess::ClipBounds(*this), pl)) return 0;
  const uint32_t opacity = OpacityOf(flags, GDALPHABLTFAST_OPACITY, fx ? &fx->opacity : nullptr);
  if (opacity == 0 || !GapiAccess::Image(*this)) return 0;
  // Pixels outside the destination rectangle's own extent, in its coordinates.
  const RECT area{pl.sx, pl.sy, pl.sx + pl.w, pl.sy + pl.h};
  const int32_t angle = NormalAngle(rotation);

  if (cw == aw && ch == ah) {
    BlendTurnedPremultiplied(*this, *source, cr, *alphaSource, ar, angle, opacity, pl, area);
  } else {
    BlendTurnedApart(*this, *source, cr, *alphaSource, ar, angle, opacity, pl, area);
  }
  GapiAccess::Touch(*this);
  return 0;
}

int32_t CGapiSurface::AlphaBltFast(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect,
                                   CGapiSurface* alphaSource, const RECT* alphaRect, uint32_t flags,
                                   const GDALPHABLTFASTFX* fx) {
  BeforeDrawing(source, alphaSource);
  FastAlphaPlan plan;
  if (!PlanAlphaBltFast(*this, x, y, source, sourceRect, alphaSource, alphaRect, flags, fx, plan)) return plan.status;
  const RECT& colour = plan.colour;
  const RECT& mask = plan.mask;
  const Placement& pl = plan.pl;
  const uint32_t opacity = plan.opacity;
  pixman_image_t* dst = GapiAccess::Image(*this);
  if (!dst) return 0;
  if (opacity == 255) {
    // The same blend, passing over the picture's empty pixels four at a time (a layer of marks is mostly
    // empty).
    const uint32_t* pre = GapiAccess::AlphaComposedFaded(*source, colour, *alphaSource, mask, 255);
    if (!pre) return 0;
    const int64_t stride = colour.right - colour.left;
    for (int32_t row = 0; row < pl.h; ++row)
      OverRow(pre + int64_t(pl.sy + row) * stride + pl.sx, pixels.data() + int64_t(pl.dy + row) * width + pl.dx, pl.w,
              255);
  } else {
    pixman_image_t* src = GapiAccess::AlphaComposed(*source, colour, *alphaSource, mask);
    if (!src) return 0;
    MaskRef m(opacity);
    pixman_image_composite32(PIXMAN_OP_OVER, src, m.image, dst, pl.sx, pl.sy, 0, 0, pl.dx, pl.dy, pl.w, pl.h);
  }
  Touch();
  return 0;
}

int32_t CGapiSurface::AlphaBltFastKept(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect,
                                       CGapiSurface* alphaSource, const RECT* alphaRect, uint32_t flags,
                                       const GDALPHABLTFASTFX* fx, CGapiBlendMemo* memo) {
  if (!memo) return CGapiSurface::AlphaBltFast(x, y, source, sourceRect, alphaSource, alphaRect, flags, fx);
  BeforeDrawing(source, alphaSource);
  memo->blended = 0;
  FastAlphaPlan plan;
  if (!PlanAlphaBltFast(*this, x, y, source, sourceRect, alphaSource, alphaRect, flags, fx, plan)) return plan.status;
  if (!GapiAccess::Image(*this)) return 0;
  const RECT& colour = plan.colour;
  const RECT& mask = plan.mask;
  // The memo keeps the picture where it lands on the whole surface; a clipper (or the part of a retained
  // surface drawn again) narrows only what is drawn now. Every pixel the memo keeps is what the blend
  // makes of the pixel kept under it, so any part of it holds for any part drawn.
  const Placement& drawn = plan.pl;
  Placement pl;   // the clipped placement's picture corner, placed on the whole surface
  Place(int64_t(drawn.dx) - drawn.sx, int64_t(drawn.dy) - drawn.sy,
        RECT{0, 0, colour.right - colour.left, colour.bottom - colour.top}, gapi::Bounds(*this), pl);
  const uint32_t opacity = plan.opacity;
  // The premultiplied picture, already faded: laid over with no further opacity, as the rotated blend does.
  const uint32_t* pre = GapiAccess::AlphaComposedFaded(*source, colour, *alphaSource, mask, opacity);
  if (!pre) return 0;
  const int64_t preStride = colour.right - colour.left;
  auto pictureRow = [&](int32_t row) { return pre + int64_t(pl.sy + row) * preStride + pl.sx; };
  auto targetRow = [&](int32_t row) { return pixels.data() + int64_t(pl.dy + row) * int64_t(width) + pl.dx; };
  CGapiBlendMemo& k = *memo;
  const size_t n = size_t(pl.w) * size_t(pl.h);
  constexpr int kVersions = CGapiBlendMemo::kVersions;

  const bool same = k.kept && k.sourceStamp == source->stamp && k.alphaStamp == alphaSource->stamp &&
                    SameRect(k.colour, colour) && SameRect(k.mask, mask) && k.opacity == opacity && k.sx == pl.sx &&
                    k.sy == pl.sy && k.dx == pl.dx && k.dy == pl.dy && k.w == pl.w && k.h == pl.h;
  if (!same) {
    // A new picture or place: nothing kept holds. Each row's first version is made as it is blended.
    k.kept = false;
    for (int v = 0; v < kVersions; ++v) {
      k.under[v].clear();
      k.result[v].clear();
    }
    k.first.resize(size_t(pl.h));
    k.last.resize(size_t(pl.h));
    k.versions.assign(size_t(pl.h), 0);
    k.latest.assign(size_t(pl.h), 0);
    k.oldest.assign(size_t(pl.h), 0);
    k.changing.assign(size_t(pl.h), 0);
    for (int32_t row = 0; row < pl.h; ++row) {
      const uint32_t* p = pictureRow(row);
      int32_t lo = 0, hi = pl.w;
      while (lo < hi && p[lo] == 0) ++lo;
      while (hi > lo && p[hi - 1] == 0) --hi;
      k.first[size_t(row)] = lo;
      k.last[size_t(row)] = hi;
    }
    k.sourceStamp = source->stamp;
    k.alphaStamp = alphaSource->stamp;
    k.colour = colour;
    k.mask = mask;
    k.opacity = opacity;
    k.sx = pl.sx;
    k.sy = pl.sy;
    k.dx = pl.dx;
    k.dy = pl.dy;
    k.w = pl.w;
    k.h = pl.h;
    k.kept = true;
  }

  // Blends the pixels [a, b) of a row and keeps them, with what lay under them, in version v. A new
  // version starts out as the picture over black (0), which is what the blend makes of black.
  auto blend = [&](int32_t row, int v, int32_t a, int32_t b) {
    if (k.under[v].size() != n) {
      k.under[v].assign(n, 0);
      k.result[v].resize(n);
      for (int32_t r = 0; r < pl.h; ++r)
        std::memcpy(&k.result[v][size_t(r) * size_t(pl.w)], pictureRow(r), size_t(pl.w) * 4);
    }
    uint32_t* d = targetRow(row);
    const size_t at = size_t(row) * size_t(pl.w);
    std::memcpy(&k.under[v][at + size_t(a)], d + a, size_t(b - a) * 4);
    OverRow(pictureRow(row) + a, d + a, b - a, 255);
    std::memcpy(&k.result[v][at + size_t(a)], d + a, size_t(b - a) * 4);
    k.blended += uint64_t(b - a);
  };
  // Each row whose pixels under the picture are one of its kept versions gets what the blend made of that
  // version. A row that differs from a version in a few pixels only (a sweep turning, an effect's frame)
  // blends those again into that version; one that differs all over (a new frame of an animation under
  // it) is blended as a new version. Rows one below the other mostly find the same version: each row
  // tries first the one the row above it used.
  // A row that found none of its versions under it three calls in a row (a sweep turns there every
  // frame) looks only at the version it found last: what changed since is blended into it, or, when
  // that is most of the row, the row is blended without keeping it. Every eighth call looks at all.
  int above = -1;
  const bool look = k.calls++ % 8 == 0;
  const int32_t top = drawn.dy - pl.dy, left = drawn.dx - pl.dx;
  for (int32_t row = top; row < top + drawn.h; ++row) {
    const int32_t lo = std::max(k.first[size_t(row)], left), hi = std::min(k.last[size_t(row)], left + drawn.w);
    if (lo >= hi) continue;
    uint32_t* d = targetRow(row);
    const size_t at = size_t(row) * size_t(pl.w);
    const size_t bytes = size_t(hi - lo) * 4;
    uint8_t& versions = k.versions[size_t(row)];
    uint8_t& latest = k.latest[size_t(row)];
    uint8_t& changing = k.changing[size_t(row)];
    if (changing >= 3 && !look && versions > 0) {
      const uint32_t* u = &k.under[latest][at];
      const uint32_t* r = &k.result[latest][at];
      const int32_t a = FirstDifference(d, u, lo, hi), b = LastDifference(d, u, lo, hi);
      if (a == hi) {
        changing = 0;
        std::memcpy(d + lo, r + lo, bytes);
      } else if (4 * (b - a) <= 3 * (hi - lo)) {
        blend(row, latest, a, b);
        std::memcpy(d + lo, r + lo, size_t(a - lo) * 4);
        std::memcpy(d + b, r + b, size_t(hi - b) * 4);
      } else {
        OverRow(pictureRow(row) + lo, d + lo, hi - lo, 255);
        k.blended += uint64_t(hi - lo);
      }
      above = latest;
      continue;
    }
    if (versions == 0) {
      blend(row, 0, lo, hi);
      versions = 1;
      latest = 0;
      above = 0;
      continue;
    }
    const int tried = above >= 0 && above < versions ? above : latest;
    const uint32_t* u = &k.under[tried][at];
    if (SameBytes(d + lo, u + lo, bytes)) {
      changing = 0;
      latest = uint8_t(above = tried);
      std::memcpy(d + lo, &k.result[tried][at + size_t(lo)], bytes);
      continue;
    }
    const int32_t a = FirstDifference(d, u, lo, hi), b = LastDifference(d, u, lo, hi);
    if (changing < 255) changing += 1;
    if (4 * (b - a) <= 3 * (hi - lo)) {
      blend(row, tried, a, b);
      const uint32_t* r = &k.result[tried][at];
      std::memcpy(d + lo, r + lo, size_t(a - lo) * 4);
      std::memcpy(d + b, r + b, size_t(hi - b) * 4);
      latest = uint8_t(above = tried);
      continue;
    }
    int found = -1;
    for (int v = 0; found < 0 && v < versions; ++v)
      if (v != tried && SameBytes(d + lo, &k.under[v][at + size_t(lo)], bytes)) found = v;
    if (found >= 0) {
      changing = 0;
      std::memcpy(d + lo, &k.result[found][at + size_t(lo)], bytes);
    } else {
      found = versions;
      if (versions < kVersions) {
        versions += 1;
      } else {
        uint8_t& replace = k.oldest[size_t(row)];
        found = replace;
        replace = uint8_t((replace + 1) % kVersions);
      }
      blend(row, found, lo, hi);
    }
    latest = uint8_t(above = found);
  }
  Touch();
  return 0;
}

int32_t CGapiSurface::FillRect(const RECT* rect, uint32_t colour, uint32_t flags, const GDFILLRECTFX* fx) {
  BeforeDrawing(nullptr, nullptr);
  if (const int32_t check = gapi::CheckFillRect(rect)) return check;
  const RECT r = Intersect(rect ? *rect : gapi::Bounds(*this), GapiAccess::ClipBounds(*this));
  if (Empty(r)) return 0;
  const uint32_t opacity = OpacityOf(flags, GDFILLRECT_OPACITY, fx ? &fx->opacity : nullptr);
  if (opacity == 0) return 0;
  colour &= 0xffffff;
  pixman_image_t* dst = GapiAccess::Image(*this);
  if (!dst) return 0;
  if (opacity >= 255 &&
      pixman_fill(pixels.data(), int(width), 32, r.left, r.top, r.right - r.left, r.bottom - r.top, colour)) {
    Touch();
    return 0;
  }
  auto channel = [&](uint32_t shift) { return uint16_t(gapi::MulDiv255((colour >> shift) & 0xff, opacity) * 0x101); };
  pixman_color_t c{channel(16), channel(8), channel(0), uint16_t(opacity * 0x101)};
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  if (!solid) return GDERR_OUTOFMEMORY;
  pixman_image_composite32(opacity >= 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, solid, nullptr, dst, 0, 0, 0, 0, r.left,
                           r.top, r.right - r.left, r.bottom - r.top);
  pixman_image_unref(solid);
  Touch();
  return 0;
}
