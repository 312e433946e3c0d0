// Small signal toolkit for the sound generator: mono float buffers at the
// game's mixing rate, a seeded noise source and second-order filters.
#pragma once

#include <cstdint>
#include <vector>

namespace soundgen {

// Every effect is written at the rate the game mixes at, so the library
// never has to resample them.
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

using Signal = std::vector<float>;

// Deterministic noise: the same seed gives the same sound on every build.
class CRng {
 public:
  explicit CRng(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  uint32_t Next();
  float Unit();      // 0 .. 1
  float Bipolar();   // -1 .. 1
  uint32_t state;
};

// One biquad section (the usual audio-cookbook designs).
class CBiquad {
 public:
  static CBiquad LowPass(float rate, float freq, float q = 0.7071f);
  static CBiquad HighPass(float rate, float freq, float q = 0.7071f);
  static CBiquad BandPass(float rate, float freq, float q);
  float Process(float x);
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1 = 0, z2 = 0;
};

// A one-pole low pass whose corner can move sample by sample (for sweeps).
class COnePole {
 public:
  float Process(float x, float rate, float freq);
  float y = 0;
};

int Samples(float seconds);
float Peak(const Signal& s);
float Rms(const Signal& s);
void Scale(Signal& s, float gain);
// Scales so that the loudest sample reaches `peak` (does nothing on silence).
void NormalisePeak(Signal& s, float peak);
// Adds `src` into `dst` starting at sample `at`, growing `dst` as needed.
void MixInto(Signal& dst, const Signal& src, int at, float gain = 1.0f);
void FadeIn(Signal& s, float seconds);
void FadeOut(Signal& s, float seconds);
// Soft saturation that keeps unity gain for small signals.
float Saturate(float x, float drive);
// Linear-phase-free but clean enough resampling: windowed sinc, for the
// speech synthesiser's output when it does not come at the mixing rate.
Signal Resample(const Signal& in, int fromRate, int toRate);
// Drops leading and trailing stretches below `threshold` of the peak.
Signal TrimSilence(const Signal& in, float threshold);

}   // namespace soundgen
