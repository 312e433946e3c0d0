// The page's copy of the generated assets (the page build's assets/ folder) against the desktop's (the
// native build's data/ and audio/): the same files, every picture never larger than the desktop's and
// either a PNG file with the very pixels the game decodes from the desktop's or a lossless WebP file,
// which the game's PNG reader refuses until the page has written it back as a PNG file (its pixels are
// checked there, by page_pictures_test.py); every sound effect with the desktop's header up to its samples and
// its samples sent as Ogg Opus, so that the game's WAV check refuses it until the page has decoded it;
// every other file the same bytes; and the web app's icons and poster, each with the generator's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "audio/wav_check.h"
#include "platform/gapi/png_load.h"

namespace fs = std::filesystem;

namespace {

const fs::path kWeb = TIDEWAR_WEB_BUILD_DIR;

std::vector<uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  if (fs::is_directory(dir))
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Where the samples of the first "data" chunk begin: the same walk as the game's WAV reader.
size_t SamplesAt(const std::vector<uint8_t>& wav) {
  size_t at = 12;
  while (at + 8 <= wav.size()) {
    const size_t length = wav[at + 4] | wav[at + 5] << 8 | wav[at + 6] << 16 | size_t(wav[at + 7]) << 24;
    if (std::equal(wav.begin() + long(at), wav.begin() + long(at) + 4, "data")) return at + 8;
    at += 8 + length;
  }
  return 0;
}

// A WebP file of one lossless image ("VP8L"): a lossy one could not give the picture's pixels back.
bool LosslessWebp(const std::vector<uint8_t>& b) {
  auto at = [&b](size_t i, const char* tag) { return std::equal(tag, tag + 4, b.begin() + long(i)); };
  return b.size() >= 20 && at(0, "RIFF") && at(8, "WEBP") && at(12, "VP8L");
}

class WebAssets : public testing::TestWithParam<const char*> {};

TEST_P(WebAssets, EachFileIsTheDesktopsInTheFormThePageSends) {
  const fs::path desktop = kWeb / "native" / GetParam(), page = kWeb / "page" / "assets" / GetParam();
  const std::set<std::string> names = Names(desktop);
  ASSERT_FALSE(names.empty()) << desktop << " holds nothing: build the page first (scripts/web.sh)";
  EXPECT_EQ(Names(page), names);
  size_t pictures = 0, sounds = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> want = Bytes(desktop / name), got = Bytes(page / name);
    ASSERT_FALSE(got.empty());
    if (fs::path(name).extension() == ".png") {
      ++pictures;
      uint32_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
      std::vector<uint32_t> p0, p1;
      ASSERT_EQ(gapi::DecodePng(want, w0, h0, p0), 0);
      EXPECT_LE(got.size(), want.size());
      if (LosslessWebp(got)) {
        EXPECT_NE(gapi::DecodePng(got, w1, h1, p1), 0) << "the game's PNG reader would take the WebP file";
        continue;
      }
      ASSERT_EQ(gapi::DecodePng(got, w1, h1, p1), 0);
      EXPECT_EQ(w1, w0);
      EXPECT_EQ(h1, h0);
      EXPECT_TRUE(p1 == p0) << "the page's picture has other pixels";
    } else if (fs::path(name).extension() == ".wav") {
      ++sounds;
      const size_t samples = SamplesAt(want);
      ASSERT_GT(samples, 0u);
      ASSERT_GT(got.size(), samples + 4);
      EXPECT_TRUE(std::equal(want.begin(), want.begin() + long(samples), got.begin())) << "another header";
      EXPECT_TRUE(std::equal(got.begin() + long(samples), got.begin() + long(samples) + 4, "OggS"));
      EXPECT_LT(got.size() * 4, want.size()) << "hardly smaller than the WAV file";
      EXPECT_EQ(CheckWav(got.data(), got.size()), WavFault::kChunkOutsideFile)
          << "the game's WAV check would let the undecoded file through";
    } else {
      EXPECT_TRUE(got == want) << "the page's copy differs";
    }
  }
  EXPECT_GT(pictures + sounds, 0u);
}

INSTANTIATE_TEST_SUITE_P(Folders, WebAssets, testing::Values("data", "audio"));

}   // namespace

// The web app's pictures (its icons and the page's poster), recompressed for sending beside the page:
// each the generator's, pixel for pixel, in no more bytes.
TEST(WebAppPictures, EachIsTheGeneratorsInNoMoreBytes) {
  const fs::path drawn = kWeb / "native" / "web-app", page = kWeb / "page" / "assets" / "web-app";
  size_t pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(drawn)) {
    if (entry.path().extension() != ".png") continue;
    const fs::path name = fs::relative(entry.path(), drawn);
    SCOPED_TRACE(name.string());
    ++pictures;
    const std::vector<uint8_t> want = Bytes(entry.path()), got = Bytes(page / name);
    ASSERT_FALSE(got.empty()) << "not in the page's copy";
    EXPECT_LE(got.size(), want.size());
    uint32_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
    std::vector<uint32_t> p0, p1;
    ASSERT_EQ(gapi::DecodePng(want, w0, h0, p0), 0);
    ASSERT_EQ(gapi::DecodePng(got, w1, h1, p1), 0);
    EXPECT_EQ(w1, w0);
    EXPECT_EQ(h1, h0);
    EXPECT_TRUE(p1 == p0) << "the page's picture has other pixels";
  }
  EXPECT_GT(pictures, 0u) << drawn << " holds no picture: build the page first (scripts/web.sh)";
}
