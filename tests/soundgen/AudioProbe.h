// Helpers for the generated-audio tests: a small WAV reader, level
// measurements, running sox, and rendering the module through libmikmod's
// WAV disk writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace probe {

std::string AudioPath(const std::string& name);

struct Pcm {
    std::vector<float> samples;    // mono, -1 .. 1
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

// A temporary folder, removed with everything in it on destruction.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    std::string path;
};

// libmikmod set up once per process with every driver and loader.
void RegisterMikMod();

struct Render {
    Pcm pcm;
    std::vector<int> positions;    // song position after each mixing step
    std::vector<int> rows;         // row within the pattern after each step
    float secondsPerStep = 0;
};

// Plays `module` from song position `position` for `seconds` through the
// "wav" disk writer (22050 Hz, 16-bit mono), at music volume `volume`.
// `thenPosition` >= 0 jumps there after `jumpAfter` seconds.
bool RenderModule(const std::string& module, int position, float seconds, Render& out, int volume = 128,
                  int thenPosition = -1, float jumpAfter = 0);

// Plays one sample through the same mixer, at the game's volumes.
bool RenderSample(const std::string& wav, int sampleVolume, int fxVolume, float seconds, Pcm& out);

} // namespace probe
