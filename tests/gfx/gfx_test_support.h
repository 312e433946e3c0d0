// Small surfaces, fonts and PNG files made inside the tests.
#pragma once
#include <gtest/gtest.h>
#include <spng.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "platform/files.h"
#include "platform/gapi.h"

namespace gfxtest {

constexpr uint32_t kMagenta = 0xff00ff;
constexpr uint32_t kRed = 0xff0000;

// A w x h surface filled with `colour`.
inline void Fill(CGapiSurface& s, uint32_t w, uint32_t h, uint32_t colour) {
  ASSERT_EQ(s.CreateSurface(GDSURFACE_BLANK, w, h), 0);
  uint32_t* p = s.Pixels();
  for (size_t i = 0; i < size_t(w) * h; ++i) p[i] = colour;
}

inline void Set(CGapiSurface& s, int x, int y, uint32_t colour) { s.Pixels()[size_t(y) * s.GetWidth() + x] = colour; }

inline void FillRect(CGapiSurface& s, int l, int t, int r, int b, uint32_t colour) {
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) Set(s, x, y, colour);
}

inline int Channel(uint32_t c, int shift) { return int((c >> shift) & 0xff); }

// Each channel within `tolerance` of the expected colour.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 1) {
  for (int shift : {16, 8, 0})
    if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  return ::testing::AssertionSuccess();
}

// A font image: marker row, then glyphs of the given widths, each a solid block of its colour with one
// magenta column at its right edge left transparent. Height h includes the marker row.
inline void MakeFontImage(CGapiSurface& f, const std::vector<int>& widths, const std::vector<uint32_t>& colours,
                          uint32_t h) {
  uint32_t w = 0;
  for (int gw : widths) w += uint32_t(gw);
  Fill(f, w, h, kMagenta);
  int x = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    Set(f, x, 0, kRed);
    FillRect(f, x, 1, x + widths[i], int(h), colours[i]);
    x += widths[i];
  }
}

inline std::u16string U16(const std::string& s) { return WidenLatin1(s); }
inline const WCHAR* W(const std::u16string& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }

// A fresh temporary folder, removed again by the destructor.
struct TempDir {
  std::string path;
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "tidewar-gfx-XXXXXX").string();
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (char* p = ::mkdtemp(buf.data())) path = p;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
};

// Encodes raw rows in the PNG's own sample format.
inline std::vector<uint8_t> EncodePng(uint32_t w, uint32_t h, uint8_t colourType, uint8_t depth,
                                      const std::vector<uint8_t>& raw, const std::vector<uint32_t>& palette = {}) {
  std::vector<uint8_t> out;
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr = {w, h, depth, colourType, 0, 0, 0};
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
      std::free(buf);
    }
  }
  spng_ctx_free(ctx);
  return out;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace gfxtest
