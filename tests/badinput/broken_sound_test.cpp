// Broken sound files given to the sound classes with a real (silent) output, so the library does read
// them: each either loads or is refused, and playing and mixing afterwards never crash. The game's
// own runs cannot show this on a machine without a sound device, where nothing is loaded at all.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <mikmod.h>

#include "audio/sound.h"
#include "audio/sound_ids.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Garbage(size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::string out(bytes, '\0');
  for (char& c : out) c = char(random());
  return out;
}

std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A WAV header promising about two gigabytes of samples, followed by a few.
std::string WavPromising(uint32_t dataBytes) {
  const std::string fmt = std::string("\x01\x00\x01\x00", 4) + Le32(22050) + Le32(22050) + std::string("\x01\x00\x08\x00", 4);
  return "RIFF" + Le32(dataBytes + 36) + "WAVE" + "fmt " + Le32(16) + fmt + "data" + Le32(dataBytes) +
         std::string(64, '\x80');
}

// A folder beside the test program, where the sound classes look for their files.
struct Folder {
  std::string path, name;
  Folder() {
    std::string pattern = fs::read_symlink("/proc/self/exe").parent_path().string() + "/badsound-XXXXXX";
    if (::mkdtemp(pattern.data())) {
      path = pattern;
      name = fs::path(path).filename().string();
    }
  }
  ~Folder() {
    std::error_code ignored;
    if (!path.empty()) fs::remove_all(path, ignored);
  }
  // Writes the file and returns its name the game's way, relative to the executable.
  std::string Put(const std::string& file, const std::string& bytes) const {
    std::ofstream(path + "/" + file, std::ios::binary) << bytes;
    return name + "\\" + file;
  }
};

struct Broken {
  const char* name;
  std::function<std::string()> bytes;
};

class BrokenSound : public testing::Test {
 protected:
  Folder folder;
  void SetUp() override {
    ASSERT_FALSE(folder.path.empty());
    ASSERT_EQ(CSoundSystem::Instance()->Init("nosound"), 1);
  }
  void TearDown() override { CSoundSystem::Instance()->Shutdown(); }
  void Mix() {
    for (int k = 0; k < 20; ++k) CSoundSystem::Instance()->Update();
  }
};

TEST_F(BrokenSound, EffectsLoadOrAreRefusedAndPlaySafely) {
  const std::string wav = ReadAll(std::string(TIDEWAR_AUDIO_DIR) + "/hit.wav");
  ASSERT_GT(wav.size(), 100u);
  const Broken cases[] = {
      {"truncated", [&] { return wav.substr(0, wav.size() / 2); }},
      {"cut inside its header", [&] { return wav.substr(0, 30); }},
      {"header only", [&] { return wav.substr(0, 44); }},
      {"garbage", [] { return Garbage(8192, 5); }},
      {"garbage after RIFF", [] { return "RIFF" + Garbage(8192, 6); }},
      {"zero-size", [] { return std::string(); }},
      {"promising 2 GB", [] { return WavPromising(0x7fffff00u); }},
      {"promising 4 GB", [] { return WavPromising(0xffffff00u); }},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    CSoundEffect effect;
    EXPECT_EQ(effect.Load(folder.Put("effect.wav", c.bytes()).c_str()), 0);
    // Loaded means loaded into the mixer, which a sample cut short is not.
    if (effect.sample) {
      EXPECT_GE(effect.sample->handle, 0);
    }
    effect.SetVolume(20);
    effect.Play();
    Mix();
    effect.Play();
    Mix();
  }
  // The whole file still loads: the folder and the names are right.
  CSoundEffect good;
  good.Load(folder.Put("good.wav", wav).c_str());
  EXPECT_NE(good.sample, nullptr);
}

TEST_F(BrokenSound, MusicLoadsOrIsRefusedAndPlaysSafely) {
  const std::string xm = ReadAll(std::string(TIDEWAR_AUDIO_DIR) + "/main.xm");
  ASSERT_GT(xm.size(), 400u);
  const Broken cases[] = {
      {"truncated", [&] { return xm.substr(0, xm.size() / 2); }},
      {"cut inside its header", [&] { return xm.substr(0, 100); }},
      {"cut after its header", [&] { return xm.substr(0, 400); }},
      {"garbage", [] { return Garbage(65536, 11); }},
      {"garbage after the XM signature", [&] { return xm.substr(0, 60) + Garbage(65536, 12); }},
      {"zero-size", [] { return std::string(); }},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    CMusic music;
    music.Load(folder.Put("music.xm", c.bytes()).c_str());
    music.SetVolume(20);
    music.Start();
    Mix();
    music.SetPosition(SONG_SILENCE);
    Mix();
    music.Stop();
  }
  CMusic good;
  good.Load(folder.Put("good.xm", xm).c_str());
  EXPECT_NE(good.module, nullptr);
}

}  // namespace
