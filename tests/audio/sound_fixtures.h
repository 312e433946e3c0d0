// Tiny sounds made by the tests themselves, and a look at what the "wav" disk writer rendered.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

std::string ExeDir();   // the folder of the running test program, native form

// An 8-bit unsigned mono WAV at 22050 Hz: a square wave of the given period (in samples) and
// amplitude (0..127 around the middle), `samples` long.
void WriteToneWav(const std::string& path, int period, int amplitude, int samples);

// A four-channel ProTracker module of one looping square-wave instrument; order k plays pattern k,
// whose first row strikes the instrument at periods[k] and holds it for the whole pattern.
void WriteToneModule(const std::string& path, const std::vector<int>& periods);
// The pitch, in Hz, at which the module above sounds a note of `period`.
double ModulePitch(int period);

// The bytes of a WAV file as WriteToneWav writes them, for tests that break them first.
std::string ToneWavBytes(int period, int amplitude, int samples);

// A small XM module in the FastTracker 2 layout: two channels, `patterns` patterns of 4 rows played in
// turn, each striking the one instrument on its first row with a set-volume effect on its second; the
// instrument holds one looping 8-bit square wave under a two-point volume envelope that sustains on
// its first point. The offsets name the fields tests break.
struct ToneXm {
  std::string bytes;
  size_t orders = 0;         // the order table
  size_t pattern = 0;        // the first pattern's header
  size_t effect = 0;         // the first pattern's effect byte on its second row (its parameter follows)
  size_t instrument = 0;     // the instrument header
  size_t sampleHeader = 0;   // the instrument's one sample header
};
ToneXm MakeToneXm(int patterns = 2);

// The samples of a rendered 8-bit mono WAV, as signed values around 0; empty when unreadable.
struct Rendering {
  int rate = 0, bits = 0, channels = 0;
  std::vector<int> samples;
};
Rendering ReadWav(const std::string& path);

// Measures over samples [from, from + count).
int Peak(const std::vector<int>& s, size_t from, size_t count);
double Pitch(const std::vector<int>& s, size_t from, size_t count, int rate);

// Bytes the wav writer renders per update: one update = this many samples.
constexpr size_t kUpdateSamples = 32768;

std::vector<std::string> ReadLines(const std::string& path);
