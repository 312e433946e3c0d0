// Retained surfaces: keeping drawing calls, finding the tiles they change and carrying them out there.
#include "platform/gapi/retained.h"

#include <algorithm>
#include <cstring>
#include "platform/gapi/surface_access.h"

namespace {

using gapi::DrawCall;
using gapi::DrawKind;
using gapi::Empty;
using gapi::Intersect;
using gapi::OpacityOf;
using gapi::SameRect;

LONG Clamp(int64_t v) { return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

RECT Box(int64_t l, int64_t t, int64_t r, int64_t b) { return RECT{Clamp(l), Clamp(t), Clamp(r), Clamp(b)}; }

// Where the call may draw on `s` (clipped as the call clips), and where it draws every pixel without
// reading the destination: a copy of an unkeyed picture or a fill, at full opacity.
void Reach(const CGapiSurface& s, DrawCall& c) {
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

}   // namespace

bool gapi::SameCall(const DrawCall& a, const DrawCall& b) {
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.source == b.source && a.alpha == b.alpha &&
         a.sourceStamp == b.sourceStamp && a.alphaStamp == b.alphaStamp && a.sourceKey == b.sourceKey &&
         a.sourceKeyed == b.sourceKeyed && a.hasRectA == b.hasRectA && a.hasRectB == b.hasRectB &&
         SameRect(a.rectA, b.rectA) && SameRect(a.rectB, b.rectB) && a.flags == b.flags && a.flagsB == b.flagsB &&
         a.hasFx == b.hasFx && a.hasFxB == b.hasFxB &&
         std::memcmp(&a.bltFastFx, &b.bltFastFx, sizeof a.bltFastFx) == 0 &&
         std::memcmp(&a.bltFx, &b.bltFx, sizeof a.bltFx) == 0 &&
         std::memcmp(&a.alphaFx, &b.alphaFx, sizeof a.alphaFx) == 0 &&
         std::memcmp(&a.fillFx, &b.fillFx, sizeof a.fillFx) == 0 &&
         std::memcmp(&a.textFx, &b.textFx, sizeof a.textFx) == 0 && a.rotation == b.rotation && a.colour == b.colour &&
         a.memo == b.memo && a.hasText == b.hasText && a.text == b.text && SameRect(a.bounds, b.bounds);
}

std::vector<CGapiSurface::Retained*>& CGapiSurface::Retained::All() {
  // Never destroyed: surfaces of objects destroyed at exit (the game's display) still leave it then.
  static auto* all = new std::vector<Retained*>;
  return *all;
}

// --- keeping calls ---------------------------------------------------------------------------------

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

int32_t CGapiSurface::Retained::Keep(DrawCall&& call) {
  CGapiSurface& s = *owner;
  call.runSource = call.source;
  call.runAlpha = call.alpha;
  if (call.source == &s || call.alpha == &s) {
    // Drawing from itself reads what the kept calls make: carry them out first, then draw at once.
    CarryOut();
    running = true;
    const int32_t r = Run(s, call);
    running = false;
    lastHolds = false;
    if (r == 0) {
      Reach(s, call);
      DrawIntoShadow(call);
    }
    return r;
  }
  // The call tried with nothing to draw into: its checks, and its answer.
  running = true;
  const int32_t r = RunClipped(s, call, RECT{0, 0, 0, 0});
  running = false;
  if (r != 0) return r;
  if (call.source) {
    call.sourceStamp = call.source->stamp;
    call.sourceKey = call.source->colorKey;
    call.sourceKeyed = call.source->hasColorKey;
  }
  if (call.alpha) call.alphaStamp = call.alpha->stamp;
  Reach(s, call);
  DrawIntoShadow(call);
  if (Empty(call.bounds)) return 0;
  if (call.source) call.source->pendingUses += 1;
  if (call.alpha) call.alpha->pendingUses += 1;
  calls.push_back(std::move(call));
  if (calls.size() >= kMostCalls) CarryOut();
  return 0;
}

void CGapiSurface::Retained::DrawIntoShadow(const DrawCall& call) {
  if (!shadow) return;
  DrawCall c = call;
  if (c.source == owner) c.runSource = shadow;
  if (c.alpha == owner) c.runAlpha = shadow;
  // The call draws nothing outside its reach, which its own clipper narrowed.
  RunClipped(*shadow, c, c.bounds);
}

void CGapiSurface::Retained::GiveCopy(CGapiSurface& picture) {
  bool uses = false;
  for (const DrawCall& c : calls) uses = uses || c.runSource == &picture || c.runAlpha == &picture;
  if (!uses) return;
  // A font's glyphs are more than its pixels: the calls are carried out now instead.
  std::unique_ptr<CGapiSurface> copy;
  if (!dynamic_cast<CGapiBitmapFont*>(&picture)) {
    copy = std::make_unique<CGapiSurface>(picture.draw);
    if (copy->CreateSurface(&picture) != 0) copy.reset();
  }
  if (!copy) {
    CarryOut();
    return;
  }
  for (DrawCall& c : calls) {
    if (c.runSource == &picture) {
      c.runSource = copy.get();
      picture.pendingUses -= 1;
    }
    if (c.runAlpha == &picture) {
      c.runAlpha = copy.get();
      picture.pendingUses -= 1;
    }
  }
  copies.push_back(std::move(copy));
  if (copies.size() >= kMostCopies) CarryOut();
}

void CGapiSurface::Retained::LetGo() {
  for (DrawCall& c : calls) {
    if (c.runSource == c.source && c.source) c.source->pendingUses -= 1;
    if (c.runAlpha == c.alpha && c.alpha) c.alpha->pendingUses -= 1;
    c.runSource = c.runAlpha = nullptr;
  }
  copies.clear();
}

// --- carrying calls out ----------------------------------------------------------------------------

int32_t CGapiSurface::Retained::Run(CGapiSurface& s, const DrawCall& c) {
  const RECT* a = c.hasRectA ? &c.rectA : nullptr;
  const RECT* b = c.hasRectB ? &c.rectB : nullptr;
  switch (c.kind) {
    case DrawKind::kBltFast: return s.BltFast(c.x, c.y, c.runSource, a, c.flags, c.hasFx ? &c.bltFastFx : nullptr);
    case DrawKind::kBlt: return s.Blt(a, c.runSource, b, c.flags, c.hasFx ? &c.bltFx : nullptr);
    case DrawKind::kAlphaBltFast:
      return s.AlphaBltFast(c.x, c.y, c.runSource, a, c.runAlpha, b, c.flags, c.hasFx ? &c.alphaFx : nullptr);
    case DrawKind::kAlphaBltFastKept:
      // The call's memo serves any part of its picture drawn again. A shadow keeps nothing (the same
      // pixels).
      if (&s != owner)
        return s.AlphaBltFast(c.x, c.y, c.runSource, a, c.runAlpha, b, c.flags, c.hasFx ? &c.alphaFx : nullptr);
      return s.AlphaBltFastKept(c.x, c.y, c.runSource, a, c.runAlpha, b, c.flags, c.hasFx ? &c.alphaFx : nullptr,
                                c.memo);
    case DrawKind::kAlphaBltRotated:
      return s.AlphaBltRotated(c.x, c.y, c.runSource, a, c.runAlpha, b, c.rotation, c.flags,
                               c.hasFx ? &c.alphaFx : nullptr);
    case DrawKind::kFillRect: return s.FillRect(a, c.colour, c.flags, c.hasFx ? &c.fillFx : nullptr);
    case DrawKind::kDrawText:
      return s.DrawTextW(c.x, c.y, c.hasText ? c.text.c_str() : nullptr, static_cast<CGapiBitmapFont*>(c.runSource),
                         c.flags, c.hasFx ? &c.textFx : nullptr, c.flagsB, c.hasFxB ? &c.bltFastFx : nullptr);
  }
  return 0;
}

int32_t CGapiSurface::Retained::RunClipped(CGapiSurface& target, const DrawCall& c, const RECT& clip) {
  const bool savedHas = target.hasClipper;
  const RECT savedClip = target.clipper;
  target.hasClipper = true;
  target.clipper = clip;
  const int32_t r = Run(target, c);
  target.hasClipper = savedHas;
  target.clipper = savedClip;
  return r;
}

void CGapiSurface::Retained::MarkDirty(const DrawCall& c, int32_t tilesX) {
  const RECT& r = c.bounds;
  if (Empty(r)) return;
  const int32_t x0 = r.left / kTile, x1 = (r.right - 1) / kTile, y0 = r.top / kTile, y1 = (r.bottom - 1) / kTile;
  const size_t across = size_t(x1 - x0 + 1);
  for (int32_t ty = y0; ty <= y1; ++ty) {
    uint8_t* row = &dirty[size_t(ty) * size_t(tilesX) + size_t(x0)];
    if (c.lands.empty()) {
      std::memset(row, 1, across);
    } else {
      const uint8_t* lands = &c.lands[size_t(ty - y0) * across];
      for (size_t k = 0; k < across; ++k) row[k] |= lands[k];
    }
  }
}

// Calls of the new list that the last list did not make, and calls of the last one the new list no longer
// makes, in the order both make them (the longest run of calls both lists share, in order, stays).
void CGapiSurface::Retained::MarkChangedCalls(int32_t tilesX) {
  const size_t n = calls.size(), m = last.size();
  auto same = [](DrawCall& now, const DrawCall& before) {
    if (!gapi::SameCall(now, before)) return false;
    now.digest = before.digest;
    now.digested = before.digested;
    return true;
  };
  size_t head = 0;
  while (head < n && head < m && same(calls[head], last[head])) ++head;
  size_t tail = 0;
  while (tail < n - head && tail < m - head && same(calls[n - 1 - tail], last[m - 1 - tail])) ++tail;
  const size_t a = n - head - tail, b = m - head - tail;
  if (a == 0 || b == 0 || a * b > 65536) {
    for (size_t i = head; i < n - tail; ++i) MarkDirty(calls[i], tilesX);
    for (size_t j = head; j < m - tail; ++j) MarkDirty(last[j], tilesX);
    return;
  }
  // Lengths of the longest common runs of the remaining calls, from the back.
  common.assign((a + 1) * (b + 1), 0);
  auto at = [&](size_t i, size_t j) -> uint16_t& { return common[i * (b + 1) + j]; };
  for (size_t i = a; i-- > 0;)
    for (size_t j = b; j-- > 0;)
      at(i, j) = gapi::SameCall(calls[head + i], last[head + j]) ? uint16_t(at(i + 1, j + 1) + 1)
                                                                 : std::max(at(i + 1, j), at(i, j + 1));
  size_t i = 0, j = 0;
  while (i < a && j < b) {
    if (same(calls[head + i], last[head + j])) {
      ++i;
      ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      MarkDirty(calls[head + i++], tilesX);
    } else {
      MarkDirty(last[head + j++], tilesX);
    }
  }
  for (; i < a; ++i) MarkDirty(calls[head + i], tilesX);
  for (; j < b; ++j) MarkDirty(last[head + j], tilesX);
}

namespace {

enum TileCover : uint8_t { kNoCall, kCovered, kUncovered };

}   // namespace

// Whether each tile's first call draws all of it opaquely (what lay under it does not show).
void CGapiSurface::Retained::FindCoveredTiles(int32_t tilesX, int32_t tilesY) {
  const int32_t w = int32_t(owner->width), h = int32_t(owner->height);
  covered.assign(size_t(tilesX) * size_t(tilesY), kNoCall);
  size_t left = covered.size();
  // The tiles [first, last] along one side that lie inside [lo, hi) there (the surface's last tile
  // ends at its edge).
  auto inside = [](int32_t lo, int32_t hi, int32_t side, int32_t& first, int32_t& last) {
    first = (lo + kTile - 1) / kTile;
    last = (hi == side ? (side + kTile - 1) / kTile : hi / kTile) - 1;
  };
  for (const DrawCall& c : calls) {
    if (left == 0) break;
    const RECT& r = c.bounds;
    const int32_t x0 = r.left / kTile, x1 = (r.right - 1) / kTile, y0 = r.top / kTile, y1 = (r.bottom - 1) / kTile;
    int32_t cx0 = 0, cx1 = -1, cy0 = 0, cy1 = -1;   // the tiles the call covers (none when it covers nothing)
    if (!Empty(c.cover)) {
      inside(c.cover.left, c.cover.right, w, cx0, cx1);
      inside(c.cover.top, c.cover.bottom, h, cy0, cy1);
    }
    for (int32_t ty = y0; ty <= y1; ++ty) {
      uint8_t* row = &covered[size_t(ty) * size_t(tilesX)];
      const bool coversRow = ty >= cy0 && ty <= cy1;
      for (int32_t tx = x0; tx <= x1; ++tx) {
        if (row[tx] != kNoCall) continue;
        --left;
        row[tx] = coversRow && tx >= cx0 && tx <= cx1 ? kCovered : kUncovered;
      }
    }
  }
}

// A tile whose first call does not draw all of it opaquely shows what lay under: it is drawn again.
void CGapiSurface::Retained::MarkUncoveredTiles() {
  for (size_t k = 0; k < covered.size(); ++k)
    if (covered[k] == kUncovered) dirty[k] = 1;
}

// Tiles are kept where they are dear to draw again: where a picture is turned or a kept blend lands
// (plain copies and text cost about what copying a kept tile would).
bool CGapiSurface::Retained::Dear(const DrawCall& c) {
  return c.kind == DrawKind::kAlphaBltRotated || c.kind == DrawKind::kAlphaBltFastKept;
}

// Calls `visit(k)` for each tile index k the call may draw on (the tiles of its bounds it lands on).
template <typename Visit>
void CGapiSurface::Retained::ForEachTile(const DrawCall& c, int32_t tilesX, Visit&& visit) {
  const RECT& r = c.bounds;
  if (Empty(r)) return;
  const int32_t x0 = r.left / kTile, x1 = (r.right - 1) / kTile, y0 = r.top / kTile, y1 = (r.bottom - 1) / kTile;
  const size_t across = size_t(x1 - x0 + 1);
  for (int32_t ty = y0; ty <= y1; ++ty)
    for (int32_t tx = x0; tx <= x1; ++tx)
      if (c.lands.empty() || c.lands[size_t(ty - y0) * across + size_t(tx - x0)])
        visit(size_t(ty) * size_t(tilesX) + size_t(tx));
}

// Each covered tile about to be drawn again where a dear call lands gets the digest of the calls over
// it, in their order; one that was kept for the same digest is copied instead, and the others are
// offered to the memo once drawn.
void CGapiSurface::Retained::CopyKeptTiles(int32_t tilesX, int32_t tilesY) {
  CGapiSurface& s = *owner;
  const size_t count = size_t(tilesX) * size_t(tilesY);
  reused = 0;
  keeping = false;
  if (std::none_of(calls.begin(), calls.end(), Dear)) return;
  keep.assign(count, 0);
  bool any = false;
  for (const DrawCall& c : calls)
    if (Dear(c))
      ForEachTile(c, tilesX, [&](size_t k) {
        if (!dirty[k] || covered[k] != kCovered || keep[k]) return;
        keep[k] = 1;
        any = true;
      });
  if (!any) return;
  keeping = true;
  digests.resize(count);
  gapi::Digest size;
  gapi::Fold(size, gapi::Digest{s.width, s.height});
  for (size_t k = 0; k < count; ++k) {
    if (!keep[k]) continue;
    digests[k] = size;
    gapi::Fold(digests[k], gapi::Digest{k, k});
  }
  for (DrawCall& c : calls)
    ForEachTile(c, tilesX, [&](size_t k) {
      if (!keep[k]) return;
      if (!c.digested) {
        c.digest = gapi::DigestOf(c);
        c.digested = true;
      }
      gapi::Fold(digests[k], c.digest);
    });
  for (int32_t ty = 0; ty < tilesY; ++ty)
    for (int32_t tx = 0; tx < tilesX; ++tx) {
      const size_t k = size_t(ty) * size_t(tilesX) + size_t(tx);
      if (!keep[k]) continue;
      const uint32_t* kept = tiles.Find(digests[k]);
      if (!kept) continue;
      const int32_t w = std::min<int32_t>(kTile, int32_t(s.width) - tx * kTile);
      const int32_t h = std::min<int32_t>(kTile, int32_t(s.height) - ty * kTile);
      uint32_t* to = s.pixels.data() + size_t(ty * kTile) * s.width + size_t(tx * kTile);
      if (w == kTile) {
        for (int32_t y = 0; y < h; ++y) std::memcpy(to + size_t(y) * s.width, kept + size_t(y) * kTile, kTile * 4);
      } else {
        for (int32_t y = 0; y < h; ++y) std::memcpy(to + size_t(y) * s.width, kept + size_t(y) * kTile, size_t(w) * 4);
      }
      reused += uint64_t(w) * uint64_t(h);
      keep[k] = 0;
      dirty[k] = 0;
    }
}

void CGapiSurface::Retained::KeepDrawnTiles(int32_t tilesX, int32_t tilesY) {
  CGapiSurface& s = *owner;
  if (!keeping) return;
  for (int32_t ty = 0; ty < tilesY; ++ty)
    for (int32_t tx = 0; tx < tilesX; ++tx) {
      const size_t k = size_t(ty) * size_t(tilesX) + size_t(tx);
      if (!keep[k]) continue;
      const int32_t w = std::min<int32_t>(kTile, int32_t(s.width) - tx * kTile);
      const int32_t h = std::min<int32_t>(kTile, int32_t(s.height) - ty * kTile);
      tiles.Keep(digests[k], s.pixels.data() + size_t(ty * kTile) * s.width + size_t(tx * kTile), s.width, w, h);
    }
}

// The dirty tiles as rectangles: each row's runs, joined with the same run ending on the row above.
void CGapiSurface::Retained::CollectParts(int32_t tilesX, int32_t tilesY) {
  const LONG w = LONG(owner->width), h = LONG(owner->height);
  parts.clear();
  for (int32_t ty = 0; ty < tilesY; ++ty) {
    const uint8_t* row = &dirty[size_t(ty) * size_t(tilesX)];
    const LONG top = ty * kTile, bottom = std::min<LONG>(top + kTile, h);
    for (int32_t tx = 0; tx < tilesX;) {
      if (!row[tx]) {
        ++tx;
        continue;
      }
      const int32_t start = tx;
      while (tx < tilesX && row[tx]) ++tx;
      const LONG left = start * kTile, right = std::min<LONG>(tx * kTile, w);
      auto above = std::find_if(parts.begin(), parts.end(),
                                [&](const RECT& p) { return p.left == left && p.right == right && p.bottom == top; });
      if (above != parts.end()) {
        above->bottom = bottom;
      } else {
        parts.push_back(RECT{left, top, right, bottom});
      }
    }
  }
}

void CGapiSurface::Retained::CarryOut() {
  if (running || calls.empty()) return;
  CGapiSurface& s = *owner;
  running = true;
  const int32_t tilesX = int32_t((s.width + kTile - 1) / kTile), tilesY = int32_t((s.height + kTile - 1) / kTile);
  const bool known = lastHolds && lastWidth == s.width && lastHeight == s.height;
  dirty.assign(size_t(tilesX) * size_t(tilesY), known ? 0 : 1);
  for (DrawCall& c : calls) gapi::FindLanding(c, kTile);
  FindCoveredTiles(tilesX, tilesY);
  if (known) {
    MarkChangedCalls(tilesX);
    MarkUncoveredTiles();
  }
  CopyKeptTiles(tilesX, tilesY);
  CollectParts(tilesX, tilesY);

  redrawn = 0;
  for (const RECT& p : parts) redrawn += uint64_t(p.right - p.left) * uint64_t(p.bottom - p.top);
  for (const DrawCall& c : calls) {
    for (const RECT& p : parts) {
      const RECT r = Intersect(c.bounds, p);
      if (!Empty(r)) RunClipped(s, c, r);
    }
  }
  KeepDrawnTiles(tilesX, tilesY);
  tiles.NextRound();
  if (reused > 0) s.Touch();

  LetGo();
  last.swap(calls);
  calls.clear();
  lastHolds = true;
  lastWidth = s.width;
  lastHeight = s.height;
  running = false;
}

// --- the surface's side ----------------------------------------------------------------------------

void CGapiSurface::SetRetained(bool on) {
  if (on == (retained != nullptr)) return;
  auto& all = Retained::All();
  if (on) {
    retained = std::make_unique<Retained>();
    retained->owner = this;
    all.push_back(retained.get());
  } else {
    retained->CarryOut();
    all.erase(std::remove(all.begin(), all.end(), retained.get()), all.end());
    retained.reset();
  }
}

void CGapiSurface::SetRetainedShadow(CGapiSurface* shadow) {
  if (!retained) return;
  retained->CarryOut();
  retained->shadow = shadow;
  if (shadow) shadow->CreateSurface(this);
}

uint64_t CGapiSurface::LastRedrawn() const { return retained ? retained->redrawn : 0; }

uint64_t CGapiSurface::LastReused() const { return retained ? retained->reused : 0; }

void CGapiSurface::Flush() const {
  if (retained) retained->CarryOut();
}

void CGapiSurface::BeforeChange() {
  if (pendingUses == 0) return;
  for (Retained* r : Retained::All()) {
    if (r->owner == this) continue;
    r->GiveCopy(*this);
    if (pendingUses == 0) break;
  }
}

void CGapiSurface::BeforeDrawing(const CGapiSurface* source, const CGapiSurface* alphaSource) {
  if (source) source->Flush();
  if (alphaSource && alphaSource != source) alphaSource->Flush();
  BeforeChange();
}

void CGapiSurface::DropRetained() {
  if (!retained) return;
  auto& all = Retained::All();
  retained->LetGo();
  all.erase(std::remove(all.begin(), all.end(), retained.get()), all.end());
  retained.reset();
}
