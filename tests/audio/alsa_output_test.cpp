// The game's ALSA output, through ALSA's own "file" plugin over its "null" device: what the driver
// hands to the device lands in a file the test can read.
#include <gtest/gtest.h>
#include <mikmod.h>

#include <cstdlib>
#include <fstream>

#include "audio/sound.h"
#include "audio/sound_lock.h"
#include "sound_fixtures.h"

namespace {

std::vector<int> ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<int> samples;
  for (char c; in.get(c);) samples.push_back(int(uint8_t(c)) - 128);
  return samples;
}

// Returns the exit code of the run; its folders are gone before the process ends.
int PlayThroughAlsa() {
  TempFolder assets{"sndalsa-", ExeDir()};
  TempFolder out;
  if (assets.path.empty() || out.path.empty()) return 1;
  const std::string raw = out.path + "/device.raw";
  std::ofstream(out.path + "/asound.conf") << "pcm.!default { type file slave.pcm \"silent\" file \"" << raw
                                           << "\" format \"raw\" }\npcm.silent { type null }\n";
  WriteToneWav(assets.path + "/tone.wav", 50, 40, 11025);
  ::setenv("PULSE_SERVER", "unix:/nonexistent-folder/pulse", 1);
  ::setenv("ALSA_CONFIG_PATH", (out.path + "/asound.conf").c_str(), 1);
  CSoundSystem* sound = CSoundSystem::Instance();
  if (sound->Init() != 1) return 2;
  {
    std::lock_guard<std::mutex> hold(SoundLock());
    if (std::string(md_driver->Alias) != "alsa") return 3;
  }
  sound->SetVolumes(128);
  CSoundEffect tone;
  tone.Load((assets.Name() + "\\tone.wav").c_str());
  if (!tone.sample) return 4;
  tone.Play();
  for (int i = 0; i < 10; ++i) sound->Update();
  sound->Shutdown();
  std::vector<int> s = ReadRaw(raw);
  // The null device takes a whole buffer on every update: ten updates of 80 ms each.
  if (s.size() < 10 * 1700 || s.size() > 10 * 1800) return 5;
  if (Peak(s, 200, 10000) < 8) return 6;
  double hz = Pitch(s, 200, 10000, 22050);
  return hz > 434 && hz < 448 ? 0 : 7;
}

TEST(AlsaOutput, AutodetectedWithoutASoundServerItPlaysWhatTheGameStarts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(PlayThroughAlsa()), ::testing::ExitedWithCode(0), "");
}

}   // namespace
