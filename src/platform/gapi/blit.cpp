// Blits and fills. Every operation clips to its destination surface (and to the clipper, when one is
// set), so sprites drawn partly off the screen never read or write outside a surface.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdint>
#include "platform/gapi.h"
#include "platform/gapi/surface_access.h"

namespace {

using gapi::Empty;
using gapi::Intersect;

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
  out = Placement{int32_t(src.left + (cl - l)), int32_t(src.top + (ct - t)), int32_t(cl), int32_t(ct),
                  int32_t(cr - cl), int32_t(cb - ct)};
  return true;
}

bool Inverted(const RECT& r) { return r.right < r.left || r.bottom < r.top; }

// Clips a source rectangle to its surface, moving the placement point with its top-left corner.
RECT ClipSource(const RECT& r, const CGapiSurface& s, int64_t& x, int64_t& y) {
  RECT c = Intersect(r, gapi::Bounds(s));
  x += int64_t(c.left) - r.left;
  y += int64_t(c.top) - r.top;
  return c;
}

uint32_t OpacityOf(uint32_t flags, uint32_t flag, const uint32_t* value) {
  if (!(flags & flag) || !value) return 255;
  return *value > 255 ? 255 : *value;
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

}  // namespace

int32_t CGapiSurface::BltFast(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect,
                              uint32_t flags, const GDBLTFASTFX* fx) {
  if (!source) return GDERR_INVALIDPARAMS;
  RECT sr = sourceRect ? *sourceRect : gapi::Bounds(*source);
  if (Inverted(sr)) return GDERR_INVALIDPARAMS;
  int64_t px = x, py = y;
  sr = ClipSource(sr, *source, px, py);
  Placement pl;
  if (Empty(sr) || !Place(px, py, sr, GapiAccess::ClipBounds(*this), pl)) return 0;

  const uint32_t opacity = OpacityOf(flags, GDBLTFAST_OPACITY, fx ? &fx->opacity : nullptr);
  if (opacity == 0) return 0;
  const bool keyed = (flags & GDBLTFAST_KEYSRC) && source->hasColorKey;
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
  if (!source) return GDERR_INVALIDPARAMS;
  RECT dr = destRect ? *destRect : gapi::Bounds(*this);
  RECT sr = sourceRect ? *sourceRect : gapi::Bounds(*source);
  if (Inverted(dr) || Inverted(sr)) return GDERR_INVALIDPARAMS;
  sr = Intersect(sr, gapi::Bounds(*source));
  const int64_t dw = int64_t(dr.right) - dr.left, dh = int64_t(dr.bottom) - dr.top;
  // The sampling transform works in 16.16 fixed point.
  if (dw > 32767 || dh > 32767) return GDERR_INVALIDPARAMS;
  RECT clip = Intersect(dr, GapiAccess::ClipBounds(*this));
  if (Empty(sr) || dw == 0 || dh == 0 || Empty(clip)) return 0;

  const int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  int32_t angle = (flags & GDBLT_ROTATIONANGLE) && fx ? fx->rotation % 36000 : 0;
  if (angle < 0) angle += 36000;
  const bool keyed = (flags & GDBLT_KEYSRC) && source->hasColorKey;
  pixman_image_t* dst = GapiAccess::Image(*this);
  if (!dst) return 0;

  // Same size and upright: a plain copy, as BltFast would make it.
  if (angle == 0 && sw == dw && sh == dh) {
    pixman_image_t* src = keyed ? GapiAccess::Keyed(*source) : GapiAccess::Image(*source);
    if (!src) return 0;
    pixman_image_composite32(keyed ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, src, nullptr, dst,
                             sr.left + (clip.left - dr.left), sr.top + (clip.top - dr.top), 0, 0, clip.left,
                             clip.top, clip.right - clip.left, clip.bottom - clip.top);
    Touch();
    return 0;
  }

  // Maps destination-rectangle coordinates to view coordinates: scale the rectangle onto the source,
  // turned clockwise on screen by `angle` about the rectangle's centre.
  const double kx = double(sw) / double(dw), ky = double(sh) / double(dh);
  const double a = angle * (std::numbers::pi / 18000.0);
  const double c = angle == 0 ? 1.0 : std::cos(a), s = angle == 0 ? 0.0 : std::sin(a);
  const double hx = dw / 2.0, hy = dh / 2.0;
  pixman_f_transform ft;
  ft.m[0][0] = kx * c;
  ft.m[0][1] = kx * s;
  ft.m[0][2] = sw / 2.0 - kx * (c * hx + s * hy);
  ft.m[1][0] = -ky * s;
  ft.m[1][1] = ky * c;
  ft.m[1][2] = sh / 2.0 - ky * (-s * hx + c * hy);
  ft.m[2][0] = 0;
  ft.m[2][1] = 0;
  ft.m[2][2] = 1;
  pixman_transform_t t;
  pixman_transform_from_pixman_f_transform(&t, &ft);

  // A plain turn (no key, nearest pixel) is a copy of whatever lands inside the source rectangle.
  // pixman has no fast path for turned images; this loop samples exactly as its nearest filter does
  // (pixel centres, the same fixed-point steps) at a fraction of the cost: the radar sweep turns twice
  // a frame.
  if (angle != 0 && !keyed && !(flags & GDBLT_STRETCH_SMOOTH)) {
    const uint32_t* __restrict src = source->pixels.data() + int64_t(sr.top) * source->width + sr.left;
    const int64_t srcStride = source->width, srcW = sw, srcH = sh;
    const int64_t stepX = t.matrix[0][0], stepY = t.matrix[1][0];
    // A turn reads the source along slanted lines, which the processor's prefetcher cannot follow;
    // bring the rectangle in row by row first (a frame's sleep has usually pushed it out of the cache).
    for (int64_t y = 0; y < srcH; ++y)
      for (int64_t x = 0; x < srcW; x += 16) __builtin_prefetch(src + y * srcStride + x);
    for (int32_t y = clip.top; y < clip.bottom; ++y) {
      pixman_vector_t v = {{pixman_int_to_fixed(clip.left - dr.left) + pixman_fixed_1 / 2,
                            pixman_int_to_fixed(y - dr.top) + pixman_fixed_1 / 2, pixman_fixed_1}};
      if (!pixman_transform_point_3d(&t, &v)) continue;
      int64_t vx = int64_t(v.vector[0]) - pixman_fixed_e, vy = int64_t(v.vector[1]) - pixman_fixed_e;
      uint32_t* __restrict row = pixels.data() + int64_t(y) * width;
      for (int32_t x = clip.left, end = clip.right; x < end; ++x, vx += stepX, vy += stepY) {
        const int64_t sx = vx >> 16, sy = vy >> 16;
        if (uint64_t(sx) < uint64_t(srcW) && uint64_t(sy) < uint64_t(srcH)) row[x] = src[sy * srcStride + sx];
      }
    }
    Touch();
    return 0;
  }

  // Sample from a view of exactly the source rectangle, so neither filter can reach a neighbouring
  // strip frame or the alpha half below the colour half.
  pixman_image_t* view = GapiAccess::View(*source, keyed, sr);
  if (!view) return GDERR_OUTOFMEMORY;

  pixman_image_set_transform(view, &t);
  pixman_image_set_filter(view, (flags & GDBLT_STRETCH_SMOOTH) ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                          nullptr, 0);
  // Scaling pads at the edges; a turned image leaves what lies outside it untouched.
  pixman_image_set_repeat(view, angle == 0 ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
  const pixman_op_t op = (keyed || angle != 0) ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  pixman_image_composite32(op, view, nullptr, dst, clip.left - dr.left, clip.top - dr.top, 0, 0, clip.left,
                           clip.top, clip.right - clip.left, clip.bottom - clip.top);
  pixman_image_unref(view);
  Touch();
  return 0;
}

int32_t CGapiSurface::AlphaBltFast(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect,
                                   CGapiSurface* alphaSource, const RECT* alphaRect, uint32_t flags,
                                   const GDALPHABLTFASTFX* fx) {
  if (!source || !alphaSource) return GDERR_INVALIDPARAMS;
  RECT cr = sourceRect ? *sourceRect : gapi::Bounds(*source);
  RECT ar = alphaRect ? *alphaRect : gapi::Bounds(*alphaSource);
  if (Inverted(cr) || Inverted(ar)) return GDERR_INVALIDPARAMS;

  // The part both rectangles share that lies inside both surfaces, as offsets from their corners.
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
  span(w, cr.left, source->width, ar.left, alphaSource->width, x0, x1);
  span(h, cr.top, source->height, ar.top, alphaSource->height, y0, y1);
  if (x1 <= x0 || y1 <= y0) return 0;
  const RECT colour{LONG(cr.left + x0), LONG(cr.top + y0), LONG(cr.left + x1), LONG(cr.top + y1)};
  const RECT mask{LONG(ar.left + x0), LONG(ar.top + y0), LONG(ar.left + x1), LONG(ar.top + y1)};

  const RECT local{0, 0, colour.right - colour.left, colour.bottom - colour.top};
  Placement pl;
  if (!Place(int64_t(x) + x0, int64_t(y) + y0, local, GapiAccess::ClipBounds(*this), pl)) return 0;
  const uint32_t opacity = OpacityOf(flags, GDALPHABLTFAST_OPACITY, fx ? &fx->opacity : nullptr);
  if (opacity == 0) return 0;
  pixman_image_t* dst = GapiAccess::Image(*this);
  pixman_image_t* src = GapiAccess::AlphaComposed(*source, colour, *alphaSource, mask);
  if (!dst || !src) return 0;
  MaskRef m(opacity);
  pixman_image_composite32(PIXMAN_OP_OVER, src, m.image, dst, pl.sx, pl.sy, 0, 0, pl.dx, pl.dy, pl.w, pl.h);
  Touch();
  return 0;
}

int32_t CGapiSurface::FillRect(const RECT* rect, uint32_t colour, uint32_t flags, const GDFILLRECTFX* fx) {
  RECT r = rect ? *rect : gapi::Bounds(*this);
  if (Inverted(r)) return GDERR_INVALIDPARAMS;
  r = Intersect(r, GapiAccess::ClipBounds(*this));
  if (Empty(r)) return 0;
  const uint32_t opacity = OpacityOf(flags, GDFILLRECT_OPACITY, fx ? &fx->opacity : nullptr);
  if (opacity == 0) return 0;
  colour &= 0xffffff;
  pixman_image_t* dst = GapiAccess::Image(*this);
  if (!dst) return 0;
  if (opacity >= 255 && pixman_fill(pixels.data(), int(width), 32, r.left, r.top, r.right - r.left,
                                    r.bottom - r.top, colour)) {
    Touch();
    return 0;
  }
  auto channel = [&](uint32_t shift) {
    return uint16_t(gapi::MulDiv255((colour >> shift) & 0xff, opacity) * 0x101);
  };
  pixman_color_t c{channel(16), channel(8), channel(0), uint16_t(opacity * 0x101)};
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  if (!solid) return GDERR_OUTOFMEMORY;
  pixman_image_composite32(opacity >= 255 ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, solid, nullptr, dst, 0, 0, 0, 0,
                           r.left, r.top, r.right - r.left, r.bottom - r.top);
  pixman_image_unref(solid);
  Touch();
  return 0;
}
