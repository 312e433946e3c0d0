// The audio-out queue on SDL's audio, played into SDL's disk driver: what is queued comes out in order
// and whole, the queue drains as the device plays, and nothing is taken while no device is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_out.h"
#include "tests/support/temp_folder.h"

namespace {

class AudioOut : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  void TearDown() override {
    AudioOutClose();
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }

  // Waits until the device has taken everything queued, at most two seconds.
  static bool Drained() {
    for (int i = 0; i < 200 && AudioOutQueuedBytes() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return AudioOutQueuedBytes() == 0;
  }

  std::vector<uint8_t> Written() const {
    const std::string bytes = ReadFile(file);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }

  TempFolder dir;
  std::string file;
};

TEST_F(AudioOut, WhatIsQueuedIsPlayedInOrderAndWhole) {
  ASSERT_TRUE(AudioOutOpen({22050, 1, AUDIO_OUT_U8}));
  // 100 ms of a pattern that silence (0x80) cannot imitate.
  std::vector<uint8_t> pattern(2205);
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = uint8_t(i % 127);
  ASSERT_TRUE(AudioOutQueue(pattern.data(), uint32_t(pattern.size())));
  EXPECT_LE(AudioOutQueuedBytes(), pattern.size());
  ASSERT_TRUE(Drained());
  // Another stretch goes out after the first.
  std::vector<uint8_t> second(441, 0xf0);
  ASSERT_TRUE(AudioOutQueue(second.data(), uint32_t(second.size())));
  ASSERT_TRUE(Drained());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));   // the last buffer reaches the file
  AudioOutClose();

  const std::vector<uint8_t> out = Written();
  // Silence may come between the two stretches, never inside one: look for each.
  auto at = std::search(out.begin(), out.end(), pattern.begin(), pattern.end());
  ASSERT_NE(at, out.end()) << "the first stretch is not in the " << out.size() << " bytes played";
  auto second_at = std::search(at + long(pattern.size()), out.end(), second.begin(), second.end());
  EXPECT_NE(second_at, out.end()) << "the second stretch is not played after the first";
}

TEST_F(AudioOut, NothingIsTakenWhileClosed) {
  const uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_FALSE(AudioOutQueue(bytes, 4));
  EXPECT_EQ(AudioOutQueuedBytes(), 0u);
  ASSERT_TRUE(AudioOutOpen({22050, 1, AUDIO_OUT_U8}));
  AudioOutClose();
  EXPECT_FALSE(AudioOutQueue(bytes, 4));
  EXPECT_EQ(AudioOutQueuedBytes(), 0u);
  AudioOutClose();   // a second close is harmless
}

TEST_F(AudioOut, RefusesFormatsItCannotPlayAsGiven) {
  EXPECT_FALSE(AudioOutOpen({22050, 3, AUDIO_OUT_U8}));
  EXPECT_FALSE(AudioOutOpen({22050, 0, AUDIO_OUT_U8}));
  EXPECT_FALSE(AudioOutOpen({0, 1, AUDIO_OUT_U8}));
  EXPECT_EQ(AudioOutQueuedBytes(), 0u);
  // 16-bit stereo opens, and a new open replaces the device before it.
  EXPECT_TRUE(AudioOutOpen({44100, 2, AUDIO_OUT_S16}));
  EXPECT_TRUE(AudioOutOpen({22050, 1, AUDIO_OUT_U8}));
  const uint8_t bytes[2] = {1, 2};
  EXPECT_TRUE(AudioOutQueue(bytes, 2));
}

}   // namespace
