// The SDL2 host's presenting: only what changed of each frame goes into the window surface, each logical
// pixel a whole-number block, centred with black around it, the gamepad's pointer drawn over it; the
// frame log of the desktop measurements. Does not support: a GPU texture, fractional scales.
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/files.h"
#include "platform/pixel_rows.h"
#include "platform/sdl/pointer_picture.h"
#include "platform/sdl/sdl_host_class.h"
#include "platform/sdl/update_runs.h"

#ifdef __EMSCRIPTEN__
// Puts rectangles of the window surface (SDL's, 32-bit pixels whose bytes are red, green, blue and an
// unused one) on the page's canvas, each with putImageData of its own size: SDL's own update copies and
// puts the whole canvas for any change. `rects` holds `count` SDL_Rects, four ints each. The canvas is
// desynchronized: Chromium then sends each change to its display compositor straight from the canvas,
// without a frame of the page's own compositor (its main thread's paint and commit, its compositor
// thread): the renderer idling in the menu wakes half as often (docs/figures.md). A browser without
// that mode draws the canvas as any other.
EM_JS(void, PutSurfaceRects, (const void* pixels, int pitch, const int* rects, int count), {
  if (Module.tidewarCanvasCtx === undefined || Module.tidewarCanvasOf !== Module.canvas) {
    Module.tidewarCanvasCtx = Module.canvas.getContext('2d', {desynchronized : true});
    Module.tidewarCanvasOf = Module.canvas;
  }
  var ctx = Module.tidewarCanvasCtx;
  for (var i = 0; i < count; i++) {
    var r = (rects >> 2) + 4 * i;
    var x = HEAP32[r], y = HEAP32[r + 1], w = HEAP32[r + 2], h = HEAP32[r + 3];
    if (w <= 0 || h <= 0) continue;
    var image = ctx.createImageData(w, h);
    var out = new Uint32Array(image.data.buffer);
    for (var row = 0; row < h; row++) {
      var from = (pixels + (y + row) * pitch + x * 4) >> 2;
      out.set(HEAPU32.subarray(from, from + w), row * w);
    }
    for (var k = 0; k < out.length; k++) out[k] |= 0xff000000;   // opaque
    ctx.putImageData(image, x, y);
  }
});
#endif

namespace {

// One device row of 32-bit pixels from its logical row: each logical pixel `factor` times, starting
// `sub` device pixels into the logical pixel src[0], n device pixels in all.
void ScaleRow(const uint32_t* src, int sub, int factor, uint32_t* out, int n) {
  int i = 0;
  for (; sub != 0 && i < n; ++i) {
    out[i] = *src;
    if (++sub == factor) sub = 0, ++src;
  }
#if defined(__SSE2__)
  if (factor == 3) {
    // Four logical pixels a b c d make the twelve device pixels a a a b, b b c c, c d d d.
    for (; i + 12 <= n; i += 12, src += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
    }
  }
#endif
  for (; i + factor <= n; i += factor, ++src)
    for (int k = 0; k < factor; ++k) out[i + k] = *src;
  for (; i < n; ++i) out[i] = *src;
}

}   // namespace

void CSdlHost::Present(const uint32_t* pixels, int w, int h, int stride, const RECT* said, int count) {
  if (!window) return;
  if (w != logicalW || h != logicalH) {
    needFullRedraw = true;   // this frame is not shown: what it changed is not known to the next
    return;
  }
  if (frameLog) presentTimes.push_back(std::chrono::steady_clock::now());
#ifdef __EMSCRIPTEN__
  // The page counts the frames presented, changed or not (its tests wait on it).
  EM_ASM({ Module.tidewarFrames = (Module.tidewarFrames || 0) + 1; });
#endif
  // Where the frame may differ from the one shown: the rectangles the caller gives, else every band
  // of rows.
  std::vector<SDL_Rect> areas;
  const int band = 16;
  if (!said || needFullRedraw) {
    for (int y0 = 0; y0 < h; y0 += band) areas.push_back({0, y0, w, std::min(band, h - y0)});
  } else {
    const SDL_Rect frame = {0, 0, w, h};
    for (int i = 0; i < count; ++i) {
      const SDL_Rect r = {int(said[i].left), int(said[i].top), int(said[i].right - said[i].left),
                          int(said[i].bottom - said[i].top)};
      SDL_Rect in;
      if (SDL_IntersectRect(&r, &frame, &in)) areas.push_back(in);
    }
  }
  // In each, the box of the pixels that differ from the frame shown, which takes them.
  std::vector<SDL_Rect> changed;
  for (const SDL_Rect& a : areas) {
    int top = -1, bottom = -1, minX = a.x + a.w, maxX = a.x - 1;
    for (int y = a.y; y < a.y + a.h; ++y) {
      const uint32_t* src = pixels + size_t(y) * size_t(stride);
      uint32_t* old = &shown[size_t(y) * size_t(w)];
      int l = a.x, r = a.x + a.w;
      if (!needFullRedraw) {
        l = FirstDifference(src, old, a.x, a.x + a.w);
        if (l == a.x + a.w) continue;
        r = LastDifference(src, old, l, a.x + a.w);
      }
      std::memcpy(old + l, src + l, size_t(r - l) * 4);
      if (top < 0) top = y;
      bottom = y;
      minX = std::min(minX, l);
      maxX = std::max(maxX, r - 1);
    }
    if (top >= 0) changed.push_back({minX, top, maxX - minX + 1, bottom - top + 1});
  }
  AddPointerRects(changed);
  if (changed.empty()) return;
  const std::vector<SDL_Rect> runs = UpdateRuns(changed);
  Blit(runs);
}

void CSdlHost::DeviceToLogical(int32_t& x, int32_t& y) {
  // Device coordinates are window coordinates; the frame sits in `dest`, in drawable pixels.
  if (!window || !Layout()) return;
  WindowLayout().ToLogical(x, y);
}

void CSdlHost::WriteFrameLog() {
  if (!frameLog || presentTimes.size() < 2) return;
  // Opened as every file the game writes: a FIFO nobody reads would hold the exit up for ever.
  if (FILE* f = OpenRegularFile(frameLog, "w")) {
    for (size_t i = 1; i < presentTimes.size(); ++i)
      std::fprintf(f, "%.3f\n",
                   std::chrono::duration<double, std::milli>(presentTimes[i] - presentTimes[i - 1]).count());
    std::fclose(f);
  }
  presentTimes.clear();
}

bool CSdlHost::Layout() {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return false;
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window, &winW, &winH);
  pixelRatioX = winW > 0 ? double(surface->w) / winW : 1.0;
  pixelRatioY = winH > 0 ? double(surface->h) / winH : 1.0;
  factor = std::max(1, std::min(surface->w / logicalW, surface->h / logicalH));
  dest.w = logicalW * factor;
  dest.h = logicalH * factor;
  dest.x = (surface->w - dest.w) / 2;
  dest.y = (surface->h - dest.h) / 2;
  return true;
}

void CSdlHost::Blit(const std::vector<SDL_Rect>& rects) {
  if (!Layout()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface->pixels || surface->w < logicalW || surface->h < logicalH) {
    needFullRedraw = true;   // the whole frame again once the window has grown
    return;
  }
  const bool direct = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xff0000 &&
                      surface->format->Gmask == 0xff00 && surface->format->Bmask == 0xff;
  const SDL_Rect bounds = {0, 0, surface->w, surface->h};
  std::vector<SDL_Rect> out;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (needFullRedraw) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    out.push_back(bounds);
  }
  const size_t bpp = surface->format->BytesPerPixel;
  for (const SDL_Rect& r : rects) {
    // The logical rectangle within the frame, its device rectangle within the surface.
    SDL_Rect logical = {0, 0, logicalW, logicalH}, device;
    if (!SDL_IntersectRect(&r, &logical, &logical)) continue;
    const SDL_Rect scaled = {dest.x + logical.x * factor, dest.y + logical.y * factor, logical.w * factor,
                             logical.h * factor};
    if (!SDL_IntersectRect(&scaled, &bounds, &device)) continue;
    const size_t span = size_t(device.w) * bpp;
    for (int dy = device.y; dy < device.y + device.h; ++dy) {
      // One device row is built from its logical row; the rows below it from the same logical row are
      // copies of it.
      uint8_t* row = static_cast<uint8_t*>(surface->pixels) + size_t(dy) * size_t(surface->pitch);
      if ((dy - dest.y) % factor != 0 && dy > device.y) {
        std::memcpy(row + size_t(device.x) * bpp, row - size_t(surface->pitch) + size_t(device.x) * bpp, span);
        continue;
      }
      const uint32_t* src = &shown[size_t((dy - dest.y) / factor) * size_t(logicalW)];
      // Logical column lx, of which `sub` device pixels are done.
      int lx = (device.x - dest.x) / factor, sub = (device.x - dest.x) % factor;
      uint8_t* o = row + size_t(device.x) * bpp;
      if (direct && bpp == 4) {
        ScaleRow(src + lx, sub, factor, reinterpret_cast<uint32_t*>(o), device.w);
        continue;
      }
      uint32_t pixel =
          direct ? src[lx]
                 : SDL_MapRGB(surface->format, (src[lx] >> 16) & 0xff, (src[lx] >> 8) & 0xff, src[lx] & 0xff);
      for (int dx = device.x; dx < device.x + device.w; ++dx, o += bpp) {
        std::memcpy(o, &pixel, bpp);
        if (++sub == factor && dx + 1 < device.x + device.w) {
          sub = 0;
          const uint32_t p = src[++lx];
          pixel = direct ? p : SDL_MapRGB(surface->format, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
        }
      }
    }
    if (!needFullRedraw) out.push_back(device);
  }
  DrawPointer(surface);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  needFullRedraw = false;
#ifdef __EMSCRIPTEN__
  static_assert(sizeof(SDL_Rect) == 4 * sizeof(int), "SDL_Rect is four ints");
  PutSurfaceRects(surface->pixels, surface->pitch, reinterpret_cast<const int*>(out.data()), int(out.size()));
#else
  SDL_UpdateWindowSurfaceRects(window, out.data(), int(out.size()));
#endif
}

SDL_Rect CSdlHost::PointerRect() const {
  if (!pointerVisible) return {0, 0, 0, 0};
  return {pointer.X(), pointer.Y(), kPointerW, kPointerH};
}

void CSdlHost::AddPointerRects(std::vector<SDL_Rect>& changed) const {
  const SDL_Rect now = PointerRect();
  if (SDL_RectEquals(&now, &pointerDrawn)) return;
  if (!SDL_RectEmpty(&pointerDrawn)) changed.push_back(pointerDrawn);
  if (!SDL_RectEmpty(&now)) changed.push_back(now);
}

void CSdlHost::DrawPointer(SDL_Surface* surface) {
  pointerDrawn = PointerRect();
  if (SDL_RectEmpty(&pointerDrawn)) return;
  const SDL_Rect bounds = {0, 0, surface->w, surface->h};
  SDL_Rect frame;
  if (!SDL_IntersectRect(&dest, &bounds, &frame)) return;
  const auto map = [&](uint32_t rgb) { return SDL_MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff); };
  const Uint32 light = map(kPointerBody), dark = map(kPointerOutline);
  for (int row = 0; row < kPointerH; ++row)
    for (int col = 0; col < kPointerW; ++col) {
      const char c = kPointerShape[row][col];
      if (c == '.') continue;
      const SDL_Rect block = {dest.x + (pointerDrawn.x + col) * factor, dest.y + (pointerDrawn.y + row) * factor,
                              factor, factor};
      SDL_Rect clipped;
      if (SDL_IntersectRect(&block, &frame, &clipped)) SDL_FillRect(surface, &clipped, c == 'o' ? light : dark);
    }
}

void CSdlHost::Redraw() {
  needFullRedraw = true;
  Blit({{0, 0, logicalW, logicalH}});
}
