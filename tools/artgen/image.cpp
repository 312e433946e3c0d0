#include "image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <spng.h>

namespace artgen {

Canvas::Canvas(int width, int height) : w(width), h(height) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

namespace {

// Reads one canvas pixel as straight (not premultiplied) colour and alpha.
void ReadPixel(const uint8_t* row, int x, uint32_t& rgb, int& a) {
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  a = int(v >> 24);
  if (a == 0) {
    rgb = 0;
    return;
  }
  int r = int((v >> 16) & 255), g = int((v >> 8) & 255), b = int(v & 255);
  r = std::min(255, (r * 255 + a / 2) / a);
  g = std::min(255, (g * 255 + a / 2) / a);
  b = std::min(255, (b * 255 + a / 2) / a);
  rgb = uint32_t(r << 16 | g << 8 | b);
}

}   // namespace

Image Flatten(const Canvas& c) {
  cairo_surface_flush(c.surface);
  const uint8_t* data = cairo_image_surface_get_data(c.surface);
  int stride = cairo_image_surface_get_stride(c.surface);
  Image img(c.w, c.h);
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      uint32_t v;
      std::memcpy(&v, data + y * stride + 4 * x, 4);
      img.at(x, y) = v & 0xFFFFFF;   // premultiplied over black is the colour itself
    }
  }
  return img;
}

Image ColourOverAlpha(const Canvas& c) {
  cairo_surface_flush(c.surface);
  const uint8_t* data = cairo_image_surface_get_data(c.surface);
  int stride = cairo_image_surface_get_stride(c.surface);
  Image img(c.w, c.h * 2);
  std::vector<int> alpha(size_t(c.w) * c.h);
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      uint32_t rgb;
      int a;
      ReadPixel(data + y * stride, x, rgb, a);
      img.at(x, y) = rgb;
      alpha[size_t(y) * c.w + x] = a;
      img.at(x, y + c.h) = uint32_t(a << 16 | a << 8 | a);
    }
  }
  // Spread the edge colours outwards into the transparent area, a few rings deep.
  std::vector<char> known(alpha.size());
  for (size_t i = 0; i < alpha.size(); ++i) known[i] = alpha[i] > 0;
  for (int pass = 0; pass < 4; ++pass) {
    std::vector<char> next = known;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        size_t i = size_t(y) * c.w + x;
        if (known[i]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= c.w || ny >= c.h) continue;
            if (!known[size_t(ny) * c.w + nx]) continue;
            uint32_t v = img.at(nx, ny);
            r += int(v >> 16);
            g += int((v >> 8) & 255);
            b += int(v & 255);
            ++n;
          }
        }
        if (n) {
          img.at(x, y) = uint32_t((r / n) << 16 | (g / n) << 8 | (b / n));
          next[i] = 1;
        }
      }
    }
    known.swap(next);
  }
  return img;
}

Image Strip(const std::vector<Image>& frames) {
  if (frames.empty()) return {};
  int fw = frames[0].w, fh = frames[0].h;
  Image img(fw * int(frames.size()), fh);
  for (size_t i = 0; i < frames.size(); ++i) Paste(img, frames[i], int(i) * fw, 0);
  return img;
}

void Paste(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j) {
    int ty = y + j;
    if (ty < 0 || ty >= dst.h) continue;
    for (int i = 0; i < src.w; ++i) {
      int tx = x + i;
      if (tx < 0 || tx >= dst.w) continue;
      dst.at(tx, ty) = src.at(i, j);
    }
  }
}

// 8-bit RGB without row filters: the game decodes every picture at start-up, and unfiltered rows
// inflate to the same pixels in about two thirds of the time, for files a few per cent larger.
bool WritePng(const Image& img, const std::string& path) {
  std::vector<uint8_t> rgb(size_t(img.w) * size_t(img.h) * 3);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      uint32_t v = img.at(x, y);
      uint8_t* p = &rgb[(size_t(y) * size_t(img.w) + size_t(x)) * 3];
      p[0] = uint8_t(v >> 16);
      p[1] = uint8_t(v >> 8);
      p[2] = uint8_t(v);
    }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  bool ok =
      ctx && spng_set_png_file(ctx, f) == 0 && spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING) == 0;
  spng_ihdr ihdr = {uint32_t(img.w), uint32_t(img.h), 8, SPNG_COLOR_TYPE_TRUECOLOR, 0, 0, 0};
  ok = ok && spng_set_ihdr(ctx, &ihdr) == 0 &&
       spng_encode_image(ctx, rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0;
  spng_ctx_free(ctx);
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

void SetRgb(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                                    (rgb & 255) / 255.0, alpha);
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto ch = [&](int sh) {
    double va = (a >> sh) & 255, vb = (b >> sh) & 255;
    return uint32_t(std::lround(va + (vb - va) * t)) << sh;
  };
  return ch(16) | ch(8) | ch(0);
}

void PaintPicture(cairo_t* cr, const Image& img, int sx, int sy) {
  cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w, img.h);
  cairo_surface_flush(src);
  uint8_t* data = cairo_image_surface_get_data(src);
  int stride = cairo_image_surface_get_stride(src);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      uint32_t v = 0xFF000000u | img.at(x, y);
      std::memcpy(data + y * stride + 4 * x, &v, 4);
    }
  cairo_surface_mark_dirty(src);
  cairo_save(cr);
  cairo_set_source_surface(cr, src, -sx, -sy);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(src);
}

}   // namespace artgen
