// The generator itself: the same files on every run, and a complete set
// even where the speech synthesiser is missing.
#include "AudioProbe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A name here that the generator does not write reads back as empty and fails the test below.
const char* const kFiles[] = {
    "bip.wav", "choose_target.wav", "destroyed_fleet.wav", "destroyed_own_fleet.wav", "hit.wav", "fire.wav",
    "noise.wav", "splash.wav", "sunk_enemy_aircraftcarrier.wav", "sunk_enemy_battleship.wav",
    "sunk_enemy_frigate.wav", "sunk_enemy_minsweeper.wav", "sunk_enemy_sub.wav", "sunk_own_aircraftcarrier.wav",
    "sunk_own_battleship.wav", "sunk_own_frigate.wav", "sunk_own_minesweeper.wav", "sunk_own_sub.wav", "main.xm",
};

// A file that cannot be opened gives an empty vector, not an error, so callers check for emptiness
// themselves.
std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Generator, WritesTheSameFilesOnEveryRun)
{
    TempFolder a, b;
    std::vector<std::string> speech;
    if (std::string(TIDEWAR_ESPEAK).empty())
        std::fprintf(stderr, "espeak-ng not installed: checking the call-sign fallback only\n");
    else
        speech = {"--espeak", TIDEWAR_ESPEAK};
    std::vector<std::string> first = {TIDEWAR_SOUNDGEN, a.path}, second = {TIDEWAR_SOUNDGEN, b.path};
    // Both commands differ only in their folder; without a synthesiser `speech` is empty and these
    // inserts add nothing.
    first.insert(first.end(), speech.begin(), speech.end());
    second.insert(second.end(), speech.begin(), speech.end());
    std::string log;
    ASSERT_TRUE(probe::Run(first, log)) << log;
    ASSERT_TRUE(probe::Run(second, log)) << log;
    for (const char* f : kFiles) {
        const std::vector<char> first = Bytes(a.path + "/" + f);
        // Checked apart from the comparison, since two missing files would compare equal.
        EXPECT_FALSE(first.empty()) << f;
        EXPECT_EQ(first, Bytes(b.path + "/" + f)) << f;
    }
}

// Without a synthesiser the build still gets every file, each within the
// length the battle allows (radio call signs stand in for the voice).
TEST(Generator, CompletesWithoutTheSpeechSynthesiser)
{
    TempFolder dir;
    std::string log;
    // No --espeak is passed, so this takes the fallback even on a machine that has the
    // synthesiser.
    ASSERT_TRUE(probe::Run({TIDEWAR_SOUNDGEN, dir.path}, log)) << log;
    // `log` holds both stdout and stderr, so the message may come on either.
    EXPECT_NE(log.find("call sign"), std::string::npos);
    // The longest each file may last, in seconds.
    const std::pair<const char*, float> limits[] = {
        {"choose_target.wav", 1.0f}, {"destroyed_fleet.wav", 3.0f}, {"sunk_enemy_sub.wav", 2.0f},
        {"sunk_own_aircraftcarrier.wav", 4.0f}};
    for (const auto& [file, most] : limits) {
        probe::Pcm pcm;
        ASSERT_TRUE(probe::ReadWav(dir.path + "/" + file, pcm)) << file;
        EXPECT_LE(pcm.Seconds(), most) << file;
        // The length limit alone would pass a silent or empty clip; 0.03 of full scale is about
        // -30 dBFS.
        EXPECT_GT(probe::Rms(pcm), 0.03f) << file;
    }
    // The module is no WAV, so it is only checked for having content.
    EXPECT_FALSE(Bytes(dir.path + "/main.xm").empty());
}

} // namespace
