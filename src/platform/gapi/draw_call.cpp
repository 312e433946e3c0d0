// Drawing calls as a retained surface keeps them: made from the arguments, compared, reached and run.
#include "platform/gapi/draw_call.h"

#include <algorithm>
#include <cstring>
#include "platform/gapi/call_check.h"
#include "platform/gapi/surface_access.h"
#include "platform/gapi/turn.h"
#include "platform/pixel_rows.h"

namespace {

using gapi::DrawCall;
using gapi::DrawKind;
using gapi::Empty;
using gapi::Intersect;
using gapi::OpacityOf;
using gapi::SameRect;

using gapi::ClampToLong;

RECT Box(int64_t l, int64_t t, int64_t r, int64_t b) {
  return RECT{ClampToLong(l), ClampToLong(t), ClampToLong(r), ClampToLong(b)};
}

}   // namespace

// A call draws every pixel without reading what lay there when it is a copy of an unkeyed picture or a
// fill, at full opacity.
void gapi::Reach(const CGapiSurface& s, DrawCall& c) {
  const RECT clip = GapiAccess::ClipBounds(s);
  c.bounds = c.cover = RECT{0, 0, 0, 0};
  switch (c.kind) {
    case DrawKind::kBltFast: {
      const RECT sr = c.hasRectA ? c.rectA : gapi::Bounds(*c.source);
      const RECT in = Intersect(sr, gapi::Bounds(*c.source));
      if (Empty(in)) return;
      const int64_t x = int64_t(c.x) + in.left - sr.left, y = int64_t(c.y) + in.top - sr.top;
      c.bounds = Intersect(Box(x, y, x + (in.right - in.left), y + (in.bottom - in.top)), clip);
      const bool keyed = (c.flags & GDBLTFAST_KEYSRC) && c.sourceKeyed;
      if (!keyed && OpacityOf(c.flags, GDBLTFAST_OPACITY, c.hasFx ? &c.bltFastFx.opacity : nullptr) == 255)
        c.cover = c.bounds;
      return;
    }
    case DrawKind::kBlt: c.bounds = Intersect(c.hasRectA ? c.rectA : gapi::Bounds(s), clip); return;
    case DrawKind::kAlphaBltFast:
    case DrawKind::kAlphaBltFastKept:
    case DrawKind::kAlphaBltRotated: {
      const RECT cr = c.hasRectA ? c.rectA : gapi::Bounds(*c.source);
      const RECT ar = c.hasRectB ? c.rectB : gapi::Bounds(*c.alpha);
      const int64_t w = std::min<int64_t>(int64_t(cr.right) - cr.left, int64_t(ar.right) - ar.left);
      const int64_t h = std::min<int64_t>(int64_t(cr.bottom) - cr.top, int64_t(ar.bottom) - ar.top);
      c.bounds = Intersect(Box(c.x, c.y, int64_t(c.x) + w, int64_t(c.y) + h), clip);
      return;
    }
    case DrawKind::kFillRect:
      c.bounds = Intersect(c.hasRectA ? c.rectA : gapi::Bounds(s), clip);
      if (OpacityOf(c.flags, GDFILLRECT_OPACITY, c.hasFx ? &c.fillFx.opacity : nullptr) == 255) c.cover = c.bounds;
      return;
    case DrawKind::kDrawText: {
      // Glyph rows start at y; a line is at most the font image's height. The glyphs stand side by side
      // from the pen's start (the line's middle, centred), each as wide as its advance at most.
      uint32_t w = 0;
      if (c.hasText) static_cast<CGapiBitmapFont*>(c.source)->GetStringWidth(c.text.c_str(), &w);
      const int64_t start = c.flags == GDDRAWTEXT_CENTER ? int64_t(c.x) - int64_t(w / 2) : int64_t(c.x);
      c.bounds = Intersect(Box(start, c.y, start + w, int64_t(c.y) + c.source->GetHeight()), clip);
      return;
    }
  }
}

bool gapi::SameCall(const DrawCall& a, const DrawCall& b) {
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.source == b.source && a.alpha == b.alpha &&
         a.sourceStamp == b.sourceStamp && a.alphaStamp == b.alphaStamp && a.sourceKey == b.sourceKey &&
         a.sourceKeyed == b.sourceKeyed && a.hasRectA == b.hasRectA && a.hasRectB == b.hasRectB &&
         SameRect(a.rectA, b.rectA) && SameRect(a.rectB, b.rectB) && a.flags == b.flags && a.flagsB == b.flagsB &&
         a.hasFx == b.hasFx && a.hasFxB == b.hasFxB && SameBytes(&a.bltFastFx, &b.bltFastFx, sizeof a.bltFastFx) &&
         SameBytes(&a.bltFx, &b.bltFx, sizeof a.bltFx) && SameBytes(&a.alphaFx, &b.alphaFx, sizeof a.alphaFx) &&
         SameBytes(&a.fillFx, &b.fillFx, sizeof a.fillFx) && SameBytes(&a.textFx, &b.textFx, sizeof a.textFx) &&
         a.rotation == b.rotation && a.colour == b.colour && a.memo == b.memo && a.hasText == b.hasText &&
         a.text.size() == b.text.size() && SameBytes(a.text.data(), b.text.data(), a.text.size() * sizeof a.text[0]) &&
         SameRect(a.bounds, b.bounds);
}

namespace {

// An argument that may be null: whether it was given, and its value.
template <typename T>
void KeepOptional(const T* given, bool& has, T& kept) {
  has = given != nullptr;
  if (given) kept = *given;
}

}   // namespace

DrawCall DrawCall::BltFast(int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect, uint32_t flags,
                           const GDBLTFASTFX* fx) {
  DrawCall c;
  c.kind = DrawKind::kBltFast;
  c.x = x;
  c.y = y;
  c.source = source;
  KeepOptional(sourceRect, c.hasRectA, c.rectA);
  c.flags = flags;
  KeepOptional(fx, c.hasFx, c.bltFastFx);
  return c;
}

DrawCall DrawCall::Blt(const RECT* destRect, CGapiSurface* source, const RECT* sourceRect, uint32_t flags,
                       const GDBLTFX* fx) {
  DrawCall c;
  c.kind = DrawKind::kBlt;
  c.source = source;
  KeepOptional(destRect, c.hasRectA, c.rectA);
  KeepOptional(sourceRect, c.hasRectB, c.rectB);
  c.flags = flags;
  KeepOptional(fx, c.hasFx, c.bltFx);
  return c;
}

DrawCall DrawCall::AlphaBlt(DrawKind kind, int32_t x, int32_t y, CGapiSurface* source, const RECT* sourceRect,
                            CGapiSurface* alphaSource, const RECT* alphaRect, uint32_t flags,
                            const GDALPHABLTFASTFX* fx, int32_t rotation, CGapiBlendMemo* memo) {
  DrawCall c;
  c.kind = kind;
  c.rotation = rotation;
  c.memo = memo;
  c.x = x;
  c.y = y;
  c.source = source;
  c.alpha = alphaSource;
  KeepOptional(sourceRect, c.hasRectA, c.rectA);
  KeepOptional(alphaRect, c.hasRectB, c.rectB);
  c.flags = flags;
  KeepOptional(fx, c.hasFx, c.alphaFx);
  return c;
}

DrawCall DrawCall::FillRect(const RECT* rect, uint32_t colour, uint32_t flags, const GDFILLRECTFX* fx) {
  DrawCall c;
  c.kind = DrawKind::kFillRect;
  KeepOptional(rect, c.hasRectA, c.rectA);
  c.colour = colour;
  c.flags = flags;
  KeepOptional(fx, c.hasFx, c.fillFx);
  return c;
}

DrawCall DrawCall::DrawText(int32_t x, int32_t y, const WCHAR* text, CGapiBitmapFont* font, uint32_t textFlags,
                            const GDDRAWTEXTFX* textFx, uint32_t bltFlags, const GDBLTFASTFX* bltFx) {
  DrawCall c;
  c.kind = DrawKind::kDrawText;
  c.x = x;
  c.y = y;
  c.hasText = text != nullptr;
  if (text) c.text = text;
  c.source = font;
  c.flags = textFlags;
  c.flagsB = bltFlags;
  KeepOptional(textFx, c.hasFx, c.textFx);
  KeepOptional(bltFx, c.hasFxB, c.bltFastFx);
  return c;
}

int32_t gapi::Run(CGapiSurface& s, const DrawCall& c) {
  const RECT* a = c.hasRectA ? &c.rectA : nullptr;
  const RECT* b = c.hasRectB ? &c.rectB : nullptr;
  // The plain operations by name: a retained target draws these at once instead of keeping them.
  switch (c.kind) {
    case DrawKind::kBltFast:
      return s.CGapiSurface::BltFast(c.x, c.y, c.runSource, a, c.flags, c.hasFx ? &c.bltFastFx : nullptr);
    case DrawKind::kBlt: return s.CGapiSurface::Blt(a, c.runSource, b, c.flags, c.hasFx ? &c.bltFx : nullptr);
    case DrawKind::kAlphaBltFast:
      return s.CGapiSurface::AlphaBltFast(c.x, c.y, c.runSource, a, c.runAlpha, b, c.flags,
                                          c.hasFx ? &c.alphaFx : nullptr);
    case DrawKind::kAlphaBltFastKept:
      // The call's memo serves any part of its picture drawn again.
      if (!c.memo)
        return s.CGapiSurface::AlphaBltFast(c.x, c.y, c.runSource, a, c.runAlpha, b, c.flags,
                                            c.hasFx ? &c.alphaFx : nullptr);
      return s.CGapiSurface::AlphaBltFastKept(c.x, c.y, c.runSource, a, c.runAlpha, b, c.flags,
                                              c.hasFx ? &c.alphaFx : nullptr, c.memo);
    case DrawKind::kAlphaBltRotated:
      return s.CGapiSurface::AlphaBltRotated(c.x, c.y, c.runSource, a, c.runAlpha, b, c.rotation, c.flags,
                                             c.hasFx ? &c.alphaFx : nullptr);
    case DrawKind::kFillRect: return s.CGapiSurface::FillRect(a, c.colour, c.flags, c.hasFx ? &c.fillFx : nullptr);
    case DrawKind::kDrawText:
      return s.CGapiSurface::DrawTextW(c.x, c.y, c.hasText ? c.text.c_str() : nullptr,
                                       static_cast<CGapiBitmapFont*>(c.runSource), c.flags,
                                       c.hasFx ? &c.textFx : nullptr, c.flagsB, c.hasFxB ? &c.bltFastFx : nullptr);
  }
  return 0;
}

int32_t gapi::RunClipped(CGapiSurface& target, const DrawCall& c, const RECT& clip) {
  const RECT* set = GapiAccess::Clipper(target);
  const bool had = set != nullptr;
  const RECT saved = had ? *set : RECT{0, 0, 0, 0};
  target.SetClipper(&clip);
  const int32_t r = Run(target, c);
  target.SetClipper(had ? &saved : nullptr);
  return r;
}

void gapi::FindLanding(DrawCall& c, int32_t tile) {
  using gapi::Inside;
  using gapi::NormalAngle;
  using gapi::TurnedSourceSpan;
  using gapi::TurnTransform;
  c.lands.clear();
  if (c.kind != DrawKind::kAlphaBltRotated || !c.runSource || !c.runAlpha || Empty(c.bounds)) return;
  CGapiSurface& source = *c.runSource;
  CGapiSurface& alpha = *c.runAlpha;
  const RECT cr = c.hasRectA ? c.rectA : gapi::Bounds(source);
  const RECT ar = c.hasRectB ? c.rectB : gapi::Bounds(alpha);
  const int64_t w = cr.right - cr.left, h = cr.bottom - cr.top;
  if (w != ar.right - ar.left || h != ar.bottom - ar.top || !Inside(cr, source) || !Inside(ar, alpha)) return;
  const uint32_t opacity = OpacityOf(c.flags, GDALPHABLTFAST_OPACITY, c.hasFx ? &c.alphaFx.opacity : nullptr);
  const uint32_t* counts = GapiAccess::LandedCounts(source, cr, alpha, ar, opacity);
  if (!counts) return;
  auto countOver = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {   // pixels [x0, x1) x [y0, y1)
    const int64_t stride = w + 1;
    return counts[y1 * stride + x1] - counts[y0 * stride + x1] - counts[y1 * stride + x0] + counts[y0 * stride + x0];
  };
  // The blend samples each pixel's centre, stepping along the row in fixed point; a pixel's margin on
  // every side covers that rounding.
  const pixman_transform_t t = TurnTransform(w, h, w, h, NormalAngle(c.rotation));
  const RECT& b = c.bounds;
  const int32_t x0 = b.left / tile, x1 = (b.right - 1) / tile, y0 = b.top / tile, y1 = (b.bottom - 1) / tile;
  c.lands.assign(size_t(x1 - x0 + 1) * size_t(y1 - y0 + 1), 0);
  uint8_t* out = c.lands.data();
  for (int32_t ty = y0; ty <= y1; ++ty)
    for (int32_t tx = x0; tx <= x1; ++tx, ++out) {
      const RECT r = Intersect(RECT{tx * tile, ty * tile, (tx + 1) * tile, (ty + 1) * tile}, b);
      const RECT read = TurnedSourceSpan(t, RECT{r.left - c.x, r.top - c.y, r.right - c.x, r.bottom - c.y}, w, h, 1);
      *out = !Empty(read) && countOver(read.left, read.top, read.right, read.bottom) != 0;
    }
}

