// The generated effects, one for each of the game's sample slots: each loads in libmikmod and in sox, has the
// game's format, fits the wait the battle gives it, is audible and never
// clips.
#include "audio_probe.h"
#include "audio/wav_check.h"
#include "audio/sound_ids.h"

#include <gtest/gtest.h>
#include <mikmod.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

struct Effect {
  int slot;
  float minSeconds;
  float maxSeconds;
  const char* file() const { return kSampleFiles[slot]; }
};

void PrintTo(const Effect& e, std::ostream* os) { *os << e.file(); }

// Longest lengths: the battle's wait on each sound, since only two effects
// sound at once.
const Effect kEffects[] = {
    {SAMPLE_CLICK, 0.02f, 0.3f},
    {SAMPLE_CHOOSE_TARGET, 0.4f, 1.0f},
    {SAMPLE_DESTROYED_FLEET, 0.8f, 3.0f},
    {SAMPLE_DESTROYED_OWN_FLEET, 0.8f, 3.0f},
    {SAMPLE_HIT, 3.0f, 4.0f},
    {SAMPLE_FIRE, 0.3f, 1.5f},
    {SAMPLE_NOISE, 0.1f, 0.5f},
    {SAMPLE_SPLASH, 3.0f, 4.0f},
    {SAMPLE_SUNK_ENEMY_CARRIER, 0.8f, 2.0f},
    {SAMPLE_SUNK_ENEMY_BATTLESHIP, 0.8f, 2.0f},
    {SAMPLE_SUNK_ENEMY_FRIGATE, 0.8f, 2.0f},
    {SAMPLE_SUNK_ENEMY_MINESWEEPER, 0.8f, 2.0f},
    {SAMPLE_SUNK_ENEMY_SUBMARINE, 0.8f, 2.0f},
    {SAMPLE_SUNK_OWN_CARRIER, 0.8f, 4.0f},
    {SAMPLE_SUNK_OWN_BATTLESHIP, 0.8f, 4.0f},
    {SAMPLE_SUNK_OWN_FRIGATE, 0.8f, 4.0f},
    {SAMPLE_SUNK_OWN_MINESWEEPER, 0.8f, 4.0f},
    {SAMPLE_SUNK_OWN_SUBMARINE, 0.8f, 4.0f},
};
static_assert(std::size(kEffects) == kSampleCount, "every sample slot has its effect file");

std::string Sox(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {TIDEWAR_SOX};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out;
  EXPECT_TRUE(probe::Run(argv, out)) << out;
  return out;
}

// A figure from the report of `sox FILE -n stat`, e.g. "RMS     amplitude".
double StatFigure(const std::string& report, const std::string& label) {
  const size_t at = report.find(label);
  if (at == std::string::npos) return -1;
  const size_t colon = report.find(':', at);
  return std::strtod(report.c_str() + colon + 1, nullptr);
}

class EffectFile : public ::testing::TestWithParam<Effect> {};

TEST_P(EffectFile, SoxSeesTheGameFormatAndLength) {
  const std::string path = probe::AudioPath(GetParam().file());
  EXPECT_EQ(std::atoi(Sox({"--i", "-r", path}).c_str()), 22050);
  EXPECT_EQ(std::atoi(Sox({"--i", "-c", path}).c_str()), 1);
  const double seconds = std::strtod(Sox({"--i", "-D", path}).c_str(), nullptr);
  EXPECT_GE(seconds, GetParam().minSeconds);
  EXPECT_LE(seconds, GetParam().maxSeconds);
}

TEST_P(EffectFile, PassesTheGamesWavCheck) {
  std::ifstream in(probe::AudioPath(GetParam().file()), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_STREQ(WavFaultName(CheckWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
               WavFaultName(WavFault::kNone));
}

TEST_P(EffectFile, IsAudibleAndNeverClips) {
  const std::string report = Sox({probe::AudioPath(GetParam().file()), "-n", "stat"});
  const double peak = StatFigure(report, "Maximum amplitude");
  const double rms = StatFigure(report, "RMS     amplitude");
  // Normalised close to full scale so that no effect drowns another...
  EXPECT_GE(peak, 0.6) << report;
  // ... but with headroom: nothing reaches the top of the range.
  EXPECT_LT(peak, 0.98) << report;
  EXPECT_GE(rms, 0.03) << report;
}

// Every sound runs its course smoothly: no part of it stops short while it
// still sounds, which would be heard as a click or a step.
TEST_P(EffectFile, HasNoStepOrClick) {
  probe::Pcm pcm;
  ASSERT_TRUE(probe::ReadWav(probe::AudioPath(GetParam().file()), pcm));
  const std::vector<float> steps = probe::FindClicks(pcm, 0.005f);
  EXPECT_TRUE(steps.empty()) << steps.size() << " steps, the first at " << steps.front() << " s";
}

TEST_P(EffectFile, LoadsInTheModulePlayer) {
  probe::RegisterMikMod();
  md_device = static_cast<UWORD>(MikMod_DriverFromAlias("nosound"));
  md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
  md_mixfreq = 22050;
  ASSERT_EQ(MikMod_Init(""), 0) << MikMod_strerror(MikMod_errno);
  probe::Pcm pcm;
  ASSERT_TRUE(probe::ReadWav(probe::AudioPath(GetParam().file()), pcm));
  SAMPLE* s = Sample_Load(probe::AudioPath(GetParam().file()).c_str());
  ASSERT_NE(s, nullptr) << MikMod_strerror(MikMod_errno);
  EXPECT_EQ(s->speed, 22050u);
  EXPECT_EQ(s->length, pcm.samples.size());
  Sample_Free(s);
  MikMod_Exit();
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, EffectFile, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<Effect>& info) {
                           std::string name = info.param.file();
                           name = name.substr(0, name.find('.'));
                           return name;
                         });

// On the computer's shots the explosion or splash picture appears 1.5 s
// into the sound: the impact must be heard there, not before.
TEST(EffectTiming, HitAndSplashStrikeAtOneAndAHalfSeconds) {
  for (const char* file : {"hit.wav", "splash.wav"}) {
    probe::Pcm pcm;
    ASSERT_TRUE(probe::ReadWav(probe::AudioPath(file), pcm)) << file;
    float loudest = 0, at = 0;
    for (float t = 0; t + 0.05f < pcm.Seconds(); t += 0.01f) {
      const float r = probe::Rms(pcm, t, t + 0.05f);
      if (r > loudest) {
        loudest = r;
        at = t;
      }
    }
    EXPECT_GE(at, 1.45f) << file;
    EXPECT_LE(at, 1.75f) << file;
    EXPECT_LT(probe::Peak(pcm, 0, 1.45f), 0.6f * probe::Peak(pcm, 1.5f, 2.0f)) << file;
  }
}

// The gun's report is over within half a second; what follows is a tail.
TEST(EffectTiming, FirePunchesWithinHalfASecond) {
  probe::Pcm pcm;
  ASSERT_TRUE(probe::ReadWav(probe::AudioPath("fire.wav"), pcm));
  const float head = probe::Rms(pcm, 0, 0.5f), tail = probe::Rms(pcm, 0.5f, pcm.Seconds());
  EXPECT_GT(head, 3.0f * tail);
  EXPECT_GT(probe::Peak(pcm, 0, 0.1f), 0.8f);
}

// At the game's settings (effects at 20 of 128, the click at its own 20 of
// 64) every effect is still clearly heard through the 8-bit mixer.
TEST(EffectLevels, AudibleAtTheGameVolumes) {
  for (const Effect& e : kEffects) {
    probe::Pcm pcm;
    const int sampleVolume = e.slot == SAMPLE_CLICK ? 20 : 64;
    ASSERT_TRUE(probe::RenderSample(probe::AudioPath(e.file()), sampleVolume, 20, e.maxSeconds + 0.5f, pcm))
        << e.file();
    EXPECT_GT(probe::Peak(pcm), 0.02f) << e.file();
  }
}

}   // namespace
