// The music as the game plays it: through libmikmod's 8-bit mono mixer at
// the game's music volume of 20, where it must be loud enough to use the
// output's levels, leave headroom, never clip and never click.
#include "audio_probe.h"
#include "audio/sound_ids.h"

#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

namespace {

const std::string kModule = probe::AudioPath("main.xm");

// The battle's theme is mastered to this loudness at the game's volume.
constexpr float kThemeRmsDb = -24.0f;
// Every peak stays 6 dB below full scale.
constexpr float kPeakCeilingDb = -6.0f;
// Jumps of fewer than three 8-bit output steps are the mixer's rounding.
constexpr float kClickFloor = 3.0f / 128.0f;

struct PositionCase {
  const char* name;
  int position;
  float seconds;   // long enough to pass every join of the section
  float rmsDb;     // the loudness it is mastered to
  float tolerance;
  int quietLevels;   // output levels its quietest 5 s use, at least
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

const PositionCase kPositions[] = {
    // The call to quarters and the first verse, as on the loading screen
    // and in the menus.
    {"Loading", SONG_START, 20.0f, kThemeRmsDb, 1.5f, 40},
    // The whole theme, from the game's entry back round to it.
    {"InGame", SONG_THEME, 90.0f, kThemeRmsDb, 1.0f, 40},
    // The lament and the fanfare, each round its own loop.
    {"Defeat", SONG_DEFEAT, 30.0f, kThemeRmsDb, 1.5f, 40},
    {"Silence", SONG_SILENCE, 5.0f, 0.0f, 0.0f, 0},
    {"Victory", SONG_VICTORY, 32.0f, kThemeRmsDb, 1.5f, 40},
};

class GameMix : public ::testing::TestWithParam<PositionCase> {};

TEST_P(GameMix, LoudWithHeadroomAndWithoutClicks) {
  const PositionCase& c = GetParam();
  probe::Pcm pcm;
  ASSERT_TRUE(probe::RenderModuleAsGame(kModule, c.position, c.seconds, pcm));
  ASSERT_EQ(pcm.bits, 8);
  ASSERT_GE(pcm.Seconds(), c.seconds - 0.1f);
  const float peakDb = probe::Dbfs(probe::Peak(pcm));
  if (c.tolerance == 0.0f) {
    EXPECT_EQ(probe::Peak(pcm), 0.0f) << "a silent position sounds";
    return;
  }
  EXPECT_NEAR(probe::Dbfs(probe::Rms(pcm)), c.rmsDb, c.tolerance);
  EXPECT_LE(peakDb, kPeakCeilingDb);
  EXPECT_EQ(probe::ClippedSamples(pcm), 0);
  float quietRms = 0;
  EXPECT_GE(probe::LevelsInQuietest(pcm, 5.0f, &quietRms), c.quietLevels)
      << "the quietest 5 s are at " << probe::Dbfs(quietRms) << " dBFS";
  const std::vector<float> clicks = probe::FindClicks(pcm, kClickFloor);
  EXPECT_TRUE(clicks.empty()) << clicks.size() << " clicks, the first at " << clicks.front() << " s";
}

INSTANTIATE_TEST_SUITE_P(SongPositions, GameMix, ::testing::ValuesIn(kPositions),
                         [](const ::testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

// A held note plays its sample's loop over and over: the loop's end must
// run on into its start as smoothly as the wave runs anywhere inside it,
// or the seam clicks on every pass.
TEST(InstrumentLoops, JoinWithoutASeam) {
  xmp_context ctx = xmp_create_context();
  ASSERT_EQ(xmp_load_module(ctx, const_cast<char*>(kModule.c_str())), 0);
  xmp_module_info info{};
  xmp_get_module_info(ctx, &info);
  int looped = 0;
  for (int i = 0; i < info.mod->smp; ++i) {
    const xmp_sample& smp = info.mod->xxs[i];
    if (!(smp.flg & XMP_SAMPLE_LOOP)) continue;
    SCOPED_TRACE(smp.name);
    ASSERT_TRUE(smp.flg & XMP_SAMPLE_16BIT);
    ASSERT_GE(smp.lps, 0);
    ASSERT_LE(smp.lpe, smp.len);
    ASSERT_GT(smp.lpe - smp.lps, 16);
    ++looped;
    const int16_t* x = reinterpret_cast<const int16_t*>(smp.data);
    // The loop as it plays: index k of the endless wave.
    const int length = smp.lpe - smp.lps;
    auto at = [&](int k) { return static_cast<int>(x[smp.lps + (k % length + length) % length]); };
    auto bend = [&](int k) { return std::abs(at(k) - 2 * at(k - 1) + at(k - 2)); };
    int inside = 0;
    for (int k = 2; k < length; ++k) inside = std::max(inside, bend(k));
    const int seam = std::max(bend(0), bend(1));
    // A seamless loop bends at its seam no more than at its sharpest
    // point (a few per cent for rounding); a seam a sample or two off
    // bends far more.
    EXPECT_LE(seam, inside + inside / 20) << "the loop of " << length << " frames from " << smp.lps;
  }
  EXPECT_GE(looped, 5);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
}

// The chords and the bass are held notes under the tune. Struck again while
// one still sounds, the new note cuts the old one off at full strength, a
// click in the calm passages: each is let go first, and none is left
// sounding at the end of a section, whatever follows it.
TEST(HeldChordsAndBass, AreLetGoBeforeTheySoundAgain) {
  xmp_context ctx = xmp_create_context();
  ASSERT_EQ(xmp_load_module(ctx, const_cast<char*>(kModule.c_str())), 0);
  xmp_module_info info{};
  xmp_get_module_info(ctx, &info);
  const xmp_module& mod = *info.mod;
  auto held = [&](int ins) {
    if (ins < 1 || ins > mod.ins) return false;
    const std::string name = mod.xxi[ins - 1].name;
    return name == "accordion" || name == "tuba";
  };
  // Let go a row before it sounds again, a note must have died away by
  // then: the release takes off this share of 65536 every tick.
  for (int ins = 1; ins <= mod.ins; ++ins) {
    if (held(ins)) {
      EXPECT_GE(mod.xxi[ins - 1].rls * mod.spd, 65536) << mod.xxi[ins - 1].name << " rings on past a row";
    }
  }
  int heldNotes = 0;
  for (int pos = 0; pos < mod.len; ++pos) {
    const xmp_pattern& pattern = *mod.xxp[mod.xxo[pos]];
    for (int ch = 0; ch < mod.chn; ++ch) {
      const xmp_track& track = *mod.xxt[pattern.index[ch]];
      int sounding = 0;   // the held instrument still sounding, 0 = none
      int lastIns = 0;
      for (int row = 0; row < pattern.rows; ++row) {
        const xmp_event& e = track.event[row];
        if (e.ins) lastIns = e.ins;
        if (e.note == XMP_KEY_OFF || e.note == XMP_KEY_CUT) {
          sounding = 0;
        } else if (e.note > 0 && e.note <= XMP_MAX_KEYS) {
          std::ostringstream where;
          where << "position " << pos << ", row " << row << ", channel " << ch;
          EXPECT_EQ(sounding, 0) << "a held " << mod.xxi[sounding - 1].name << " is cut off at " << where.str();
          sounding = held(lastIns) ? lastIns : 0;
          heldNotes += sounding != 0;
        }
      }
      EXPECT_EQ(sounding, 0) << "a held " << mod.xxi[sounding - 1].name << " sounds on past the end of position " << pos
                             << ", channel " << ch;
    }
  }
  EXPECT_GT(heldNotes, 100);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
}

}   // namespace
