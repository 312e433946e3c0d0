// The music as the game plays it: through libmikmod's 8-bit mono mixer at
// the game's music volume of 20, where it must be loud enough to use the
// output's levels, leave headroom, never clip and never click.
#include "AudioProbe.h"

#include <gtest/gtest.h>

#include <ostream>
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
    float seconds;        // long enough to pass every join of the section
    float rmsDb;          // the loudness it is mastered to
    float tolerance;
    int quietLevels;      // output levels its quietest 5 s use, at least
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

const PositionCase kPositions[] = {
    // The call to quarters and the first verse, as on the loading screen
    // and in the menus.
    {"Loading", 0, 20.0f, kThemeRmsDb, 1.5f, 40},
    // The whole theme, from the game's entry back round to it.
    {"InGame", 1, 90.0f, kThemeRmsDb, 1.0f, 40},
    // The lament and the fanfare, each round its own loop.
    {"Defeat", 2, 30.0f, kThemeRmsDb, 1.5f, 40},
    {"Silence", 3, 5.0f, 0.0f, 0.0f, 0},
    {"Victory", 4, 32.0f, kThemeRmsDb, 1.5f, 40},
};

class GameMix : public ::testing::TestWithParam<PositionCase> {};

TEST_P(GameMix, LoudWithHeadroomAndWithoutClicks)
{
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

} // namespace
