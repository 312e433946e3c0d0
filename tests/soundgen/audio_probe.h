// Helpers for the generated-audio tests: a small WAV reader, level
// measurements, running sox, and rendering the module through libmikmod's
// WAV disk writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace probe {

std::string AudioPath(const std::string& name);

struct Pcm {
  std::vector<float> samples;   // mono, -1 .. 1
  int rate = 0;
  int channels = 0;
  int bits = 0;
  float Seconds() const { return rate ? static_cast<float>(samples.size()) / static_cast<float>(rate) : 0.0f; }
};

// Reads 8/16-bit PCM WAV, mixing down to mono. False on a bad file.
bool ReadWav(const std::string& path, Pcm& out);

float Peak(const Pcm& p, float from = 0, float to = 1e9f);
float Rms(const Pcm& p, float from = 0, float to = 1e9f);

// Runs a program (no shell) and returns what it wrote to stdout and stderr.
bool Run(const std::vector<std::string>& argv, std::string& output);

// libmikmod set up once per process with every driver and loader.
void RegisterMikMod();

struct Render {
  Pcm pcm;
  std::vector<int> positions;   // song position after each mixing step
  std::vector<int> rows;        // row within the pattern after each step
  float secondsPerStep = 0;
};

// Plays `module` from song position `position` for `seconds` through the
// "wav" disk writer (22050 Hz, 16-bit mono), at music volume `volume`.
// `thenPosition` >= 0 jumps there after `jumpAfter` seconds.
bool RenderModule(const std::string& module, int position, float seconds, Render& out, int volume = 128,
                  int thenPosition = -1, float jumpAfter = 0);

// Plays one sample through the same mixer, at the game's volumes.
bool RenderSample(const std::string& wav, int sampleVolume, int fxVolume, float seconds, Pcm& out);

// The game's own mix: 22050 Hz, 8-bit mono, four music and two effect
// voices, music and effects at 20 of 128, set up in the game's order.
constexpr int kGameMusicVolume = 20;
constexpr int kGameEffectsVolume = 20;

// Plays `module` from song position `position` for `seconds` as the game
// hears it, through the "wav" disk writer.
bool RenderModuleAsGame(const std::string& module, int position, float seconds, Pcm& out);

// Level relative to full scale, in dB (-200 for silence).
float Dbfs(float amplitude);

// Output samples at the top or bottom of the 8-bit range.
int ClippedSamples(const Pcm& p);

// How many of the 256 output levels the quietest `seconds` of `p` use
// (windows taken every half second), and that window's RMS.
int LevelsInQuietest(const Pcm& p, float seconds, float* rms = nullptr);

// Clicks: samples whose jump, taken as the second difference (a step or a
// kink in the wave), is both at least `floor` of full scale and more than
// `ratio` times every other jump within 25 ms on either side. The edges of
// a steady wave recur every cycle and never stand out; a cut-off note, a
// loop seam or a wave ending short of zero does. Returns their times in s.
std::vector<float> FindClicks(const Pcm& p, float floor, float ratio = 2.5f);

}   // namespace probe
