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
#include "tests/support/png_file.h"
#include "tests/support/temp_folder.h"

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
// How many pixels of the surface differ from `ref` in any of their 32 bits (the top byte too).
inline int DifferingPixels(CGapiSurface& s, const std::vector<uint32_t>& ref) {
  const uint32_t* got = s.Pixels();
  int differ = 0;
  for (size_t i = 0; i < ref.size(); ++i) differ += got[i] != ref[i];
  return differ;
}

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

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}   // namespace gfxtest
