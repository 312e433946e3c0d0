// Surfaces: creation, PNG loading of every colour type, refusal of broken files and absurd sizes.
#include <algorithm>
#include "gfx_test_support.h"

using namespace gfxtest;

namespace {

// A 3 x 2 image of six distinct colours, as 0x00RRGGBB.
const std::vector<uint32_t> kSix = {0x102030, 0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0x000000};

// Gives each colour four bytes in R, G, B, A order, so 0x102030 becomes 10 20 30 07. The low alpha
// matters: a loader that blended or premultiplied by it would miss the plain colours expected
// back.
std::vector<uint8_t> SixAsRgba() {
  std::vector<uint8_t> raw;
  for (uint32_t c : kSix) raw.insert(raw.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 7});   // alpha unused
  return raw;
}

std::vector<uint8_t> SixAsRgb() {
  std::vector<uint8_t> raw;
  for (uint32_t c : kSix) raw.insert(raw.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
  return raw;
}

// Pixel i sits at column i % 3, row i / 3, so i = 4 is read at (1, 1). A failed size check returns
// from this helper only; the calling test carries on.
void ExpectSix(const CGapiSurface& s) {
  ASSERT_EQ(s.GetWidth(), 3u);
  ASSERT_EQ(s.GetHeight(), 2u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.PixelAt(i % 3, i / 3), kSix[i]) << i;
}

struct PngCase {
  const char* name;
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> expected;   // 3 x 2
};

}   // namespace

TEST(SurfaceLoad, DecodesEveryColourType) {
  TempFolder dir;
  std::vector<uint8_t> grey8 = {0, 60, 128, 200, 255, 17};
  std::vector<uint8_t> grey16;   // both bytes alike, so byte order does not matter
  // Doubling a byte scales it exactly from 8 to 16 bits: 60 (0x3c) becomes 0x3c3c, which is 60 *
  // 257. Taking the high byte or rescaling both give 60 back.
  for (uint8_t g : grey8) grey16.insert(grey16.end(), {g, g});
  std::vector<uint8_t> greyAlpha;
  // Alpha 0 throughout, yet the full greys are expected, so transparency must not darken or drop a
  // pixel.
  for (uint8_t g : grey8) greyAlpha.insert(greyAlpha.end(), {g, 0});
  std::vector<uint8_t> rgb16;
  for (uint8_t b : SixAsRgb()) rgb16.insert(rgb16.end(), {b, b});
  std::vector<uint32_t> greyExpected;
  for (uint8_t g : grey8) greyExpected.push_back(uint32_t(g) * 0x010101);
  // 4-bit palette: two rows of three indices, packed high nibble first, rows padded to whole bytes.
  std::vector<uint8_t> indexed4 = {0x01, 0x20, 0x34, 0x50};

  // In the palette case the bytes 01 20 unpack to indices 0, 1, 2 and a padding nibble, and 34 50
  // to 3, 4, 5. With kSix as the palette, index i yields kSix[i].
  const std::vector<PngCase> cases = {
      {"rgba8", EncodePng(3, 2, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, SixAsRgba()), kSix},
      {"rgb8", EncodePng(3, 2, SPNG_COLOR_TYPE_TRUECOLOR, 8, SixAsRgb()), kSix},
      {"rgb16", EncodePng(3, 2, SPNG_COLOR_TYPE_TRUECOLOR, 16, rgb16), kSix},
      {"grey8", EncodePng(3, 2, SPNG_COLOR_TYPE_GRAYSCALE, 8, grey8), greyExpected},
      {"grey16", EncodePng(3, 2, SPNG_COLOR_TYPE_GRAYSCALE, 16, grey16), greyExpected},
      {"greyalpha8", EncodePng(3, 2, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, greyAlpha), greyExpected},
      {"palette4", EncodePng(3, 2, SPNG_COLOR_TYPE_INDEXED, 4, indexed4, kSix), kSix},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    std::string path = dir / (std::string(c.name) + ".png");
    WriteFile(path, c.bytes);
    CGapiSurface s(nullptr);
    // The temporary wide string lives until the end of this statement, so the pointer from W stays
    // valid for the whole call.
    ASSERT_EQ(s.CreateSurface(0, W(U16(path))), 0);
    ASSERT_EQ(s.GetWidth(), 3u);
    ASSERT_EQ(s.GetHeight(), 2u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.PixelAt(i % 3, i / 3), c.expected[i]) << i;
  }
}

TEST(SurfaceLoad, FindsGameNamesWithBackslashesAndAnyCase) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "data");
  WriteFile(dir / "data/mainmenu.png", EncodePng(3, 2, SPNG_COLOR_TYPE_TRUECOLOR, 8, SixAsRgb()));
  // Only the part below the temporary folder changes case and separator; on disk it is
  // data/mainmenu.png.
  std::string gameName = dir.path + "\\DATA\\MainMenu.PNG";
  CGapiSurface s(nullptr);
  ASSERT_EQ(s.CreateSurface(0, W(U16(gameName))), 0);
  ExpectSix(s);
}

TEST(SurfaceLoad, BrokenFilesAreRefusedAndLeaveThePreviousImage) {
  TempFolder dir;
  const std::vector<uint8_t> good = EncodePng(3, 2, SPNG_COLOR_TYPE_TRUECOLOR, 8, SixAsRgb());
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<uint8_t> corrupt = good;
  // A byte inside the compressed image data: the chunk's checksum no longer matches.
  const std::string idat = "IDAT";
  // The match points at the chunk's type. Four letters and two zlib header bytes follow from
  // there, so offset 6 is the first byte of the deflate stream; chunk length and type stay intact.
  auto at = std::search(corrupt.begin(), corrupt.end(), idat.begin(), idat.end());
  ASSERT_NE(at, corrupt.end());
  *(at + 6) ^= 0x5a;
  std::vector<uint8_t> notPng = {'h', 'e', 'l', 'l', 'o'};
  // A valid header (with a correct checksum) that claims 100000 x 100000 pixels.
  std::vector<uint8_t> huge = EncodePng(1, 1, SPNG_COLOR_TYPE_TRUECOLOR, 8, {1, 2, 3});
  {
    // PNG stores integers high byte first: 100000 (0x000186a0) is written as 00 01 86 a0.
    auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) huge[at + i] = uint8_t(v >> (24 - 8 * i));
    };
    // The 8-byte signature, 4-byte length and 4-byte type put the width at 16 and the height at
    // 20. The 13 data bytes end at 29, where the checksum goes, so both sizes must be written
    // before it is computed.
    put32(16, 100000);
    put32(20, 100000);
    // CRC-32 over "IHDR" and its 13 data bytes.
    uint32_t crc = 0xffffffffu;
    for (size_t i = 12; i < 12 + 17; ++i) {
      crc ^= huge[i];
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    put32(29, ~crc);
  }
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
      {"truncated", truncated}, {"corrupt", corrupt}, {"notpng", notPng}, {"empty", {}}, {"huge", huge}};

  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    std::string path = dir / (std::string(name) + ".png");
    WriteFile(path, bytes);
    CGapiSurface s(nullptr);
    // A 2 x 2 image differs in size and colour from the 3 x 2 file, so a load that replaced
    // anything before failing would show.
    Fill(s, 2, 2, 0x123456);
    EXPECT_NE(s.CreateSurface(0, W(U16(path))), 0);
    EXPECT_EQ(s.GetWidth(), 2u);
    EXPECT_EQ(s.GetHeight(), 2u);
    EXPECT_EQ(s.PixelAt(1, 1), 0x123456u);
  }
  CGapiSurface missing(nullptr);
  EXPECT_NE(missing.CreateSurface(0, W(U16(dir / "nothing.png"))), 0);
  EXPECT_EQ(missing.GetWidth(), 0u);
  // The cast picks the file name overload, as a bare null would also match the one taking a
  // surface.
  EXPECT_NE(missing.CreateSurface(0, static_cast<const WCHAR*>(nullptr)), 0);
}

TEST(Surface, BlankSurfacesAreBlackAndAbsurdSizesAreRefused) {
  CGapiSurface s(nullptr);
  ASSERT_EQ(s.CreateSurface(GDSURFACE_BLANK, 4, 3), 0);
  EXPECT_EQ(s.GetWidth(), 4u);
  EXPECT_EQ(s.GetHeight(), 3u);
  EXPECT_EQ(s.PixelAt(3, 2), 0u);
  EXPECT_NE(s.CreateSurface(GDSURFACE_BLANK, 100000, 100000), 0);
  // In 32 bits 0xffffffff * 2 wraps to 0xfffffffe, so a size check has to multiply in a wider type
  // or bound each side.
  EXPECT_NE(s.CreateSurface(GDSURFACE_BLANK, 0xffffffffu, 2), 0);
  EXPECT_EQ(s.GetWidth(), 4u);   // unchanged by the refusals
  // Valid columns are 0 to 3; a read just outside either edge answers 0.
  EXPECT_EQ(s.PixelAt(-1, 0), 0u);
  EXPECT_EQ(s.PixelAt(4, 0), 0u);
}

TEST(Surface, CopyIsIndependentOfItsSource) {
  CGapiSurface a(nullptr), b(nullptr);
  Fill(a, 3, 3, 0x445566);
  ASSERT_EQ(b.CreateSurface(&a), 0);
  // Changing the source after the copy tells a real copy from a shared buffer, where b would now
  // read 0x000001.
  Set(a, 1, 1, 0x000001);
  EXPECT_EQ(b.GetWidth(), 3u);
  EXPECT_EQ(b.PixelAt(1, 1), 0x445566u);
  EXPECT_NE(b.CreateSurface(static_cast<CGapiSurface*>(nullptr)), 0);
}
