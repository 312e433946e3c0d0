// The generated music module: it loads in libmikmod and in libxmp, and its
// song positions mean what the game jumps to them for.
#include "audio_probe.h"
#include "audio/xm_check.h"
#include "audio/sound_ids.h"

#include <gtest/gtest.h>
#include <mikmod.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>

namespace {

const std::string kModule = probe::AudioPath("main.xm");

// Quiet enough to be taken for no music at all (16-bit output).
constexpr float kSilent = 1.0f / 2048;
// Clearly music at full music volume.
constexpr float kAudibleRms = 0.02f;

TEST(MusicModule, LoadsInMikModWithTheGamesPositions) {
  probe::RegisterMikMod();
  md_device = static_cast<UWORD>(MikMod_DriverFromAlias("nosound"));
  md_mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
  ASSERT_EQ(MikMod_Init(""), 0);
  MODULE* mod = Player_Load(kModule.c_str(), 64, 0);
  ASSERT_NE(mod, nullptr) << MikMod_strerror(MikMod_errno);
  EXPECT_GE(mod->numpos, kSongPositionCount);
  EXPECT_GT(mod->numchn, 3);
  EXPECT_GT(mod->numins, 3);
  Player_Free(mod);
  MikMod_Exit();
}

// The game plays only modules that pass its check of their structure.
TEST(MusicModule, PassesTheGamesXmCheck) {
  std::ifstream in(kModule, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 1000u);
  EXPECT_STREQ(XmFaultName(CheckXm(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
               XmFaultName(XmFault::kNone));
}

TEST(MusicModule, LoadsInLibxmp) {
  xmp_context ctx = xmp_create_context();
  ASSERT_EQ(xmp_load_module(ctx, const_cast<char*>(kModule.c_str())), 0);
  xmp_module_info info{};
  xmp_get_module_info(ctx, &info);
  EXPECT_GE(info.mod->len, kSongPositionCount);
  EXPECT_GT(info.mod->chn, 3);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
}

struct PositionCase {
  int position;
  bool sounds;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << "position " << c.position; }

class SongPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(SongPosition, SoundsOrIsSilent) {
  probe::Render r;
  ASSERT_TRUE(probe::RenderModule(kModule, GetParam().position, 4.0f, r));
  ASSERT_GT(r.pcm.Seconds(), 3.5f);
  if (GetParam().sounds) {
    EXPECT_GT(probe::Rms(r.pcm), kAudibleRms);
    // The module is mastered for the game's quiet music volume, not for
    // full volume; it keeps 6 dB of headroom there, so that even at
    // twice the game's volume it never clips.
    probe::Render twice;
    ASSERT_TRUE(probe::RenderModule(kModule, GetParam().position, 4.0f, twice, 2 * probe::kGameMusicVolume));
    EXPECT_LT(probe::Peak(twice.pcm), 0.999f) << "the module clips at twice the game's music volume";
  } else {
    EXPECT_LT(probe::Peak(r.pcm), kSilent);
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, SongPosition,
                         ::testing::Values(PositionCase{SONG_START, true}, PositionCase{SONG_THEME, true},
                                           PositionCase{SONG_DEFEAT, true}, PositionCase{SONG_SILENCE, false},
                                           PositionCase{SONG_VICTORY, true}),
                         [](const ::testing::TestParamInfo<PositionCase>& info) {
                           return "Position" + std::to_string(info.param.position);
                         });

// Switching the sound off jumps to the silent position while the theme
// plays: the music must stop there and then, not ring on.
TEST(SongPositionJump, SilenceCutsAPlayingTheme) {
  probe::Render r;
  ASSERT_TRUE(probe::RenderModule(kModule, SONG_THEME, 5.0f, r, 128, SONG_SILENCE, 2.0f));
  const float jumpAt = r.secondsPerStep * std::ceil(2.0f / r.secondsPerStep);
  EXPECT_GT(probe::Rms(r.pcm, 0, jumpAt), kAudibleRms);
  EXPECT_LT(probe::Peak(r.pcm, jumpAt + 0.05f, 5.0f), kSilent);
}

// The end screens wait for the player without a time limit: their themes
// loop on themselves for as long as it takes, and never run on into another
// section.
class EndTheme : public ::testing::TestWithParam<int> {};

TEST_P(EndTheme, LoopsOnItselfInMikMod) {
  const int position = GetParam();
  probe::Render r;
  ASSERT_TRUE(probe::RenderModule(kModule, position, 60.0f, r));
  ASSERT_GE(r.pcm.Seconds(), 59.0f);
  for (size_t i = 0; i < r.positions.size(); ++i)
    ASSERT_EQ(r.positions[i], position) << "after " << (static_cast<float>(i + 1) * r.secondsPerStep) << " s";
  int restarts = 0;
  for (size_t i = 1; i < r.rows.size(); ++i)
    if (r.rows[i] < r.rows[i - 1]) ++restarts;
  EXPECT_GE(restarts, 2);
  for (float t = 0; t + 5.0f <= 60.0f; t += 5.0f)
    EXPECT_GT(probe::Rms(r.pcm, t, t + 5.0f), kAudibleRms) << "silent between " << t << " and " << t + 5 << " s";
}

TEST_P(EndTheme, LoopsOnItselfInLibxmp) {
  const int position = GetParam();
  xmp_context ctx = xmp_create_context();
  ASSERT_EQ(xmp_load_module(ctx, const_cast<char*>(kModule.c_str())), 0);
  ASSERT_EQ(xmp_start_player(ctx, 22050, XMP_FORMAT_MONO), 0);
  xmp_set_position(ctx, position);
  xmp_frame_info fi{};
  int loops = 0;
  for (double ms = 0; ms < 60000.0;) {
    ASSERT_EQ(xmp_play_frame(ctx), 0);
    xmp_get_frame_info(ctx, &fi);
    ASSERT_EQ(fi.pos, position) << "at " << ms << " ms";
    loops = fi.loop_count;
    ms += fi.frame_time / 1000.0;
  }
  EXPECT_GE(loops, 2);
  xmp_end_player(ctx);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
}

INSTANTIATE_TEST_SUITE_P(DefeatAndVictory, EndTheme, ::testing::Values(SONG_DEFEAT, SONG_VICTORY),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == SONG_DEFEAT ? std::string("Defeat") : std::string("Victory");
                         });

// From the start and from the in-game entry the main theme plays through
// the positions after the game's own and comes back to its entry, never
// touching the end themes or the silence, and lasts over a minute before it
// repeats.
TEST(MainTheme, RunsPastTheEndSectionsAndRepeatsAfterAMinute) {
  for (int start : {SONG_START, SONG_THEME}) {
    probe::Render r;
    ASSERT_TRUE(probe::RenderModule(kModule, start, 200.0f, r));
    std::set<int> seen;
    std::vector<float> entriesToOne;
    for (size_t i = 0; i < r.positions.size(); ++i) {
      const int p = r.positions[i];
      seen.insert(p);
      ASSERT_TRUE(p < SONG_DEFEAT || p > SONG_VICTORY) << "reached position " << p << " from " << start;
      if (p == SONG_THEME && (i == 0 || r.positions[i - 1] != SONG_THEME))
        entriesToOne.push_back(static_cast<float>(i) * r.secondsPerStep);
    }
    EXPECT_TRUE(seen.count(kSongPositionCount) && seen.count(13)) << "from " << start;
    ASSERT_GE(entriesToOne.size(), 2u) << "from " << start;
    EXPECT_GE(entriesToOne[1] - entriesToOne[0], 60.0f) << "from " << start;
    for (float t = 0; t + 5.0f <= 200.0f; t += 5.0f)
      EXPECT_GT(probe::Rms(r.pcm, t, t + 5.0f), kAudibleRms) << "from " << start << " at " << t << " s";
  }
}

// At the game's volumes (music and effects both 20 of 128) neither hides
// the other: the loudest effects stand out over the music, and the music
// is not buried under the quietest.
TEST(MusicLevels, MusicAndEffectsBalanceAtTheGameVolumes) {
  probe::Render music;
  ASSERT_TRUE(probe::RenderModule(kModule, SONG_THEME, 20.0f, music, 20));
  const float musicRms = probe::Rms(music.pcm);
  EXPECT_GT(musicRms, 0.005f);
  for (const char* file :
       {kSampleFiles[SAMPLE_HIT], kSampleFiles[SAMPLE_CHOOSE_TARGET], kSampleFiles[SAMPLE_SUNK_OWN_FRIGATE]}) {
    probe::Pcm fx;
    ASSERT_TRUE(probe::RenderSample(probe::AudioPath(file), 64, 20, 4.0f, fx)) << file;
    probe::Pcm src;
    ASSERT_TRUE(probe::ReadWav(probe::AudioPath(file), src));
    const float fxRms = probe::Rms(fx, 0, src.Seconds());
    EXPECT_GT(fxRms, 1.0f * musicRms) << file;
    EXPECT_LT(fxRms, 8.0f * musicRms) << file;
  }
}

}   // namespace
