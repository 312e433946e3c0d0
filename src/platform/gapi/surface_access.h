// Inside the graphics library: the pixman images behind surfaces and the rectangle arithmetic shared by
// the blit, fill and text operations. Only src/platform/gapi includes this.
#pragma once
#include <pixman.h>
#include <cstdint>
#include <vector>
#include "platform/gapi.h"
#include "platform/gapi_rects.h"

// Premultiplied copies made on demand and kept until the surface's pixels change.
struct CGapiSurface::Cache {
  // Keyed copy: a8r8g8b8, alpha 0 where the pixel equals the colour key, opaque elsewhere.
  std::vector<uint32_t> keyedBits;
  pixman_image_t* keyed = nullptr;
  uint64_t keyedStamp = 0;
  uint32_t keyedKey = 0;

  // Colour rectangle times the grey level of an alpha rectangle, premultiplied.
  std::vector<uint32_t> alphaBits;
  pixman_image_t* alpha = nullptr;
  uint64_t alphaStamp = 0;
  uint64_t alphaSourceStamp = 0;
  RECT alphaColourRect = {0, 0, 0, 0};
  RECT alphaMaskRect = {0, 0, 0, 0};
  uint64_t alphaMade = 0;   // counts the times alphaBits were made

  // alphaBits faded by an opacity (every byte times opacity / 255), for a picture drawn faded every frame.
  std::vector<uint32_t> fadedBits;
  uint64_t fadedFrom = 0;   // the alphaMade they were faded from (0: none)
  uint32_t fadedOpacity = 0;

  // How many of those faded pixels are not empty, summed from the corner: (w + 1) x (h + 1) counts, the
  // one at (x, y) over the pixels [0, x) x [0, y). Tells where a turned picture can land.
  std::vector<uint32_t> landedCounts;
  uint64_t landedFrom = 0;   // the alphaMade they were counted from (0: none)
  uint32_t landedOpacity = 0;

  ~Cache();
};

struct GapiAccess {
  // The x8r8g8b8 image over the surface's pixels; null for an empty surface.
  static pixman_image_t* Image(CGapiSurface& s);
  // The keyed copy for the surface's current colour key; null for an empty surface.
  static pixman_image_t* Keyed(CGapiSurface& s);
  // colour rect of `s` times grey of alpha rect of `a`; both rects already clipped and the same size.
  static pixman_image_t* AlphaComposed(CGapiSurface& s, const RECT& colour, CGapiSurface& a, const RECT& mask);
  // The same premultiplied pixels with every byte times opacity / 255 (rounded as pixman's solid mask
  // rounds), kept while neither they nor the opacity change; null as AlphaComposed.
  static const uint32_t* AlphaComposedFaded(CGapiSurface& s, const RECT& colour, CGapiSurface& a, const RECT& mask,
                                            uint32_t opacity);
  // Counts of the faded pixels that are not empty, as Cache::landedCounts; null as AlphaComposed.
  static const uint32_t* LandedCounts(CGapiSurface& s, const RECT& colour, CGapiSurface& a, const RECT& mask,
                                      uint32_t opacity);
  // An image of exactly `r` (inside the surface) over the plain or the keyed pixels; the caller unrefs it.
  static pixman_image_t* View(CGapiSurface& s, bool keyed, const RECT& r);
  static void Touch(CGapiSurface& s) { s.Touch(); }
  // The pixels themselves, without marking them changed (the caller touches after writing).
  static uint32_t* Bits(CGapiSurface& s) { return s.pixels.data(); }
  // The keyed copy's pixels, once Keyed has made it for the current key.
  static const uint32_t* KeyedBits(CGapiSurface& s) { return s.cache->keyedBits.data(); }
  // The clipper as set, or null when none is.
  static const RECT* Clipper(const CGapiSurface& s) { return s.hasClipper ? &s.clipper : nullptr; }
  // The surface's colour key, when it has one.
  static bool ColorKey(const CGapiSurface& s, uint32_t& key) {
    key = s.colorKey;
    return s.hasColorKey;
  }
  static CGapiDraw* Draw(const CGapiSurface& s) { return s.draw; }
  // The rectangle drawing may touch: the surface, narrowed by its clipper when one is set.
  static RECT ClipBounds(const CGapiSurface& s);
};

namespace gapi {

constexpr uint32_t kMaxSide = 16384;
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;   // 256 MB of pixels

inline bool ValidSize(uint64_t w, uint64_t h) { return w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels; }

// All pictures loaded from files together hold at most this many pixels (128 MB): some twenty-five times
// what the game's own pictures take. A picture that would go past it is refused before it is decoded,
// so that pictures each within the limits above cannot together take more memory than the machine has.
constexpr uint64_t kMaxLoadedPixels = uint64_t(1) << 25;
// The pixels the pictures loaded from files hold now.
uint64_t LoadedPixels();

// A call's opacity: 255 unless `flag` is set in `flags` and a value is given, which is capped at 255.
inline uint32_t OpacityOf(uint32_t flags, uint32_t flag, const uint32_t* value) {
  if (!(flags & flag) || !value) return 255;
  return *value > 255 ? 255 : *value;
}

// A solid mask of the given opacity (0..255); the caller unrefs it.
inline pixman_image_t* OpacityMask(uint32_t opacity) {
  uint16_t a = uint16_t((opacity > 255 ? 255 : opacity) * 0x101);
  pixman_color_t c{a, a, a, a};
  return pixman_image_create_solid_fill(&c);
}

// Lays a row of n premultiplied pixels over the destination row, each faded by `opacity` (255: not at
// all): the pixels of pixman's OVER through a solid opacity mask (all four bytes, as its SSE2 path treats
// them), four at a time where the processor allows, passing over empty pixels.
void OverRow(const uint32_t* src, uint32_t* dst, int32_t n, uint32_t opacity);

// Premultiplies one 8-bit channel by an 8-bit alpha with correct rounding.
inline uint32_t MulDiv255(uint32_t c, uint32_t a) {
  uint32_t t = c * a + 128;
  return (t + (t >> 8)) >> 8;
}

}   // namespace gapi
