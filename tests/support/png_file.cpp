/*
 * Converts between PNG bytes and pixels with libspng. Decoding goes through RGBA with 8 bits per
 * channel whatever the file's own format, and LoadPng then packs that into one integer per pixel.
 * Encoding takes rows already in the PNG's format and builds the file in memory. Each call has its
 * own context, and failure shows as an empty result.
 */
#include "tests/support/png_file.h"

#include <spng.h>

#include <cstdlib>

#include "tests/support/temp_folder.h"

bool DecodePng(const std::string& png, RgbaImage& image) {
  image = RgbaImage();
  spng_ctx* ctx = spng_ctx_new(0);
  if (!ctx) return false;
  size_t size = 0;
  spng_ihdr ihdr = {};
  if (spng_set_png_buffer(ctx, png.data(), png.size()) == 0 && spng_get_ihdr(ctx, &ihdr) == 0 &&
      spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
    // The buffer needs the size libspng worked out from the header, so the header checks come
    // first.
    image.rgba.resize(size);
    if (spng_decode_image(ctx, image.rgba.data(), size, SPNG_FMT_RGBA8, 0) == 0) {
      image.width = ihdr.width;
      image.height = ihdr.height;
    } else {
      // Empty bytes are the sign of failure for the return below; width and height are still 0
      // here.
      image.rgba.clear();
    }
  }
  spng_ctx_free(ctx);
  return !image.rgba.empty();
}

Image LoadPng(const std::string& path) {
  Image image;
  const std::string bytes = ReadFile(path);
  RgbaImage rgba;
  if (bytes.empty() || !DecodePng(bytes, rgba)) return image;
  image.width = int(rgba.width);
  image.height = int(rgba.height);
  // Four bytes make one pixel: 0x12, 0x34, 0x56 and any alpha become 0x00123456.
  image.pixels.resize(rgba.rgba.size() / 4);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = uint32_t(rgba.rgba[4 * i]) << 16 | uint32_t(rgba.rgba[4 * i + 1]) << 8 | rgba.rgba[4 * i + 2];
  return image;
}

std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, uint8_t colourType, uint8_t depth,
                               const std::vector<uint8_t>& raw, const std::vector<uint32_t>& palette) {
  std::vector<uint8_t> out;
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  // Without this option there is no internal buffer for spng_get_png_buffer to hand over.
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr = {width, height, depth, colourType, 0, 0, 0};
  spng_set_ihdr(ctx, &ihdr);
  if (!palette.empty()) {
    spng_plte plte = {};
    plte.n_entries = uint32_t(palette.size());
    for (size_t i = 0; i < palette.size(); ++i)
      plte.entries[i] = spng_plte_entry{uint8_t(palette[i] >> 16), uint8_t(palette[i] >> 8), uint8_t(palette[i]), 255};
    spng_set_plte(ctx, &plte);
  }
  if (spng_encode_image(ctx, raw.data(), raw.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
    size_t len = 0;
    int err = 0;
    auto* buf = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &len, &err));
    if (buf) {
      out.assign(buf, buf + len);
      // The buffer passes to the caller, and freeing the context does not release it.
      std::free(buf);
    }
  }
  spng_ctx_free(ctx);
  return out;
}
