// The layer of cell marks: made from the frame's list when it changes, drawn with one blit otherwise.
#include "gfx/mark_layer.h"

#include <algorithm>
#include <cstring>
#include "app/display.h"
#include "platform/gapi_rects.h"
#include "platform/pixel_rows.h"

using gapi::Empty;
using gapi::Intersect;

void CMarkLayer::AddShade(const RECT& cell, uint32_t opacity) {
  // A shade of 0 draws nothing, and an inverted cell is refused by FillRect.
  if (opacity == 0 || cell.right < cell.left || cell.bottom < cell.top) return;
  marks.push_back(Mark{cell, nullptr, 0, opacity > 255 ? 255 : opacity});
}

void CMarkLayer::AddPicture(int32_t x, int32_t y, CGapiSurface* picture, const RECT* within) {
  if (!picture) return;
  // AlphaBltFast blends the colour half's rows that the alpha half also has.
  const int64_t w = picture->GetWidth(), h = picture->GetHeight() / 2;
  RECT place{x, y, gapi::ClampToLong(x + w), gapi::ClampToLong(y + h)};
  if (within) {
    place = Intersect(place, *within);
    if (Empty(place)) return;
  }
  marks.push_back(Mark{place, picture, picture->Stamp(), 255, x, y});
}

RECT CMarkLayer::Mark::Alpha(const RECT& part) const {
  const LONG half = LONG(picture->GetHeight() / 2);
  const RECT colour = Colour(part);
  return RECT{colour.left, colour.top + half, colour.right, colour.bottom + half};
}

bool CMarkLayer::SameInputs(std::initializer_list<Input> inputs) {
  size_t total = 0;
  for (const Input& in : inputs) total += in.bytes;
  bool same = total == inputsSeen.size() && !inputsSeen.empty();
  if (!same) inputsSeen.assign(total, 0);
  size_t at = 0;
  for (const Input& in : inputs) {
    if (in.bytes == 0) continue;
    if (!same || !SameBytes(inputsSeen.data() + at, in.data, in.bytes)) {
      same = false;
      std::memcpy(inputsSeen.data() + at, in.data, in.bytes);
    }
    at += in.bytes;
  }
  return same;
}

void CMarkLayer::Draw(CDisplay& display) {
  CGapiSurface* back = display.backBuffer;
  if (!back) return;
  const RECT screen{0, 0, LONG(back->GetWidth()), LONG(back->GetHeight())};
  const bool same = (!listed || marks == madeFrom) && screen.right == madeFor.right && screen.bottom == madeFor.bottom;
  listed = false;
  if (!same) {
    madeFrom = marks;
    madeFor = screen;
    overlapping = !Make(display);
  }
  if (overlapping) {
    DrawOneByOne(display);
  } else if (layer && layer->GetWidth() > 0) {
    const LONG w = LONG(layer->GetWidth()), h = LONG(layer->GetHeight());
    const RECT colour{0, 0, w, h / 2}, alpha{0, h / 2, w, h};
    back->AlphaBltFastKept(bounds.left, bounds.top, layer.get(), &colour, layer.get(), &alpha, 0, nullptr, &kept);
  }
}

bool CMarkLayer::Make(CDisplay& display) {
  const RECT screen = madeFor;
  bounds = RECT{0, 0, 0, 0};
  bool any = false;
  for (const Mark& m : marks) {
    const RECT r = Intersect(m.place, screen);
    if (Empty(r)) continue;
    bounds = any ? RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                        std::max(bounds.bottom, r.bottom)}
                 : r;
    any = true;
  }
  if (!layer) layer = std::make_unique<CGapiSurface>(&display.draw);
  const LONG w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  // Colour rows over as many alpha rows, all black with no alpha to start with.
  if (layer->CreateSurface(GDSURFACE_BLANK, uint32_t(w), uint32_t(2 * h)) != 0) return false;
  if (!any) return true;

  covered.assign(size_t(w) * size_t(h), 0);
  for (const Mark& m : marks) {
    const RECT r = Intersect(m.place, screen);
    if (Empty(r)) continue;
    for (LONG y = r.top; y < r.bottom; ++y) {
      uint8_t* row = covered.data() + size_t(y - bounds.top) * size_t(w);
      for (LONG x = r.left; x < r.right; ++x) {
        if (row[x - bounds.left]) return false;
        row[x - bounds.left] = 1;
      }
    }
    const LONG lx = r.left - bounds.left, ly = r.top - bounds.top;
    if (!m.picture) {
      // The shade's opacity as the grey level of its alpha; its colour stays black.
      const RECT alpha{lx, ly + h, lx + (r.right - r.left), ly + h + (r.bottom - r.top)};
      layer->FillRect(&alpha, m.opacity * 0x010101u, 0, nullptr);
    } else {
      // The visible part of the picture's colour half, and the same part of its alpha half.
      const RECT colour = m.Colour(r), alpha = m.Alpha(r);
      layer->BltFast(lx, ly, m.picture, &colour, 0, nullptr);
      layer->BltFast(lx, ly + h, m.picture, &alpha, 0, nullptr);
    }
  }
  return true;
}

void CMarkLayer::DrawOneByOne(CDisplay& display) {
  for (const Mark& m : marks) {
    if (m.picture) {
      const RECT colour = m.Colour(m.place), alpha = m.Alpha(m.place);
      display.backBuffer->AlphaBltFast(m.place.left, m.place.top, m.picture, &colour, m.picture, &alpha, 0, nullptr);
    } else {
      GDFILLRECTFX fx = {};
      fx.opacity = m.opacity;
      display.backBuffer->FillRect(&m.place, 0, GDFILLRECT_OPACITY, &fx);
    }
  }
}
