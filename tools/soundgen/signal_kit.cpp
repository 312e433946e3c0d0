/*
 * Supplies the noise, filters, level tools and resampling from which the sounds are built. Filters
 * carry their state from sample to sample, so a signal must pass through them in order, one filter
 * object per stream. The level tools change a signal in place, while resampling and trimming
 * return a new one. Lengths and offsets in seconds become sample counts at the common rate kRate.
 */
#include "signal_kit.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

// A state of zero would stay zero for good, so the generator needs a non-zero seed.
uint32_t CRng::Next() {
  // xorshift32: tiny, fast and identical on every platform.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1.0 is never
// reached.
float CRng::Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

float CRng::Bipolar() { return Unit() * 2.0f - 1.0f; }

namespace {

// Dividing by a0 here lets Process leave that term out.
CBiquad Make(float b0, float b1, float b2, float a0, float a1, float a2) {
  CBiquad f;
  f.b0 = b0 / a0;
  f.b1 = b1 / a0;
  f.b2 = b2 / a0;
  f.a1 = a1 / a0;
  f.a2 = a2 / a0;
  return f;
}

// The cookbook filters' shared terms: the cosine of the corner's angle and
// the bandwidth term alpha.
struct Corner {
  float c, alpha;
};

// The corner must lie below half the rate: above it the sine, and with it alpha, turns negative
// and the filter's output grows without bound.
Corner CornerOf(float rate, float freq, float q) {
  const float w = 2.0f * kPi * freq / rate;
  return Corner{std::cos(w), std::sin(w) / (2.0f * q)};
}

}   // namespace

CBiquad CBiquad::LowPass(float rate, float freq, float q) {
  const auto [c, alpha] = CornerOf(rate, freq, q);
  return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

CBiquad CBiquad::HighPass(float rate, float freq, float q) {
  const auto [c, alpha] = CornerOf(rate, freq, q);
  return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

CBiquad CBiquad::BandPass(float rate, float freq, float q) {
  const auto [c, alpha] = CornerOf(rate, freq, q);
  return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float CBiquad::Process(float x) {
  // Transposed direct form II.
  const float y = b0 * x + z1;
  // z1 takes the old z2, so it must be updated first.
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  return y;
}

// The coefficient is worked out afresh on each call, which lets MakeBlast sweep the corner while y
// carries on smoothly.
float COnePole::Process(float x, float rate, float freq) {
  const float a = 1.0f - std::exp(-2.0f * kPi * freq / rate);
  y += a * (x - y);
  return y;
}

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

float Peak(const Signal& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

float Rms(const Signal& s) {
  if (s.empty()) return 0;
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

void Scale(Signal& s, float gain) {
  for (float& v : s) v *= gain;
}

void NormalisePeak(Signal& s, float peak) {
  const float p = Peak(s);
  // A silent signal stays as it is, since its gain would divide by zero.
  if (p > 1e-9f) Scale(s, peak / p);
}

// The target grows with silence to hold the whole source, so mixing can start from an empty
// signal; a negative offset drops the source entirely.
void MixInto(Signal& dst, const Signal& src, int at, float gain) {
  if (at < 0) return;
  const size_t end = static_cast<size_t>(at) + src.size();
  if (dst.size() < end) dst.resize(end, 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[static_cast<size_t>(at) + i] += src[i] * gain;
}

void FadeIn(Signal& s, float seconds) {
  const size_t n = std::min(s.size(), static_cast<size_t>(Samples(seconds)));
  for (size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(n);
}

// Counts back from the end, so the very last sample becomes exactly zero.
void FadeOut(Signal& s, float seconds) {
  const size_t n = std::min(s.size(), static_cast<size_t>(Samples(seconds)));
  for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// Quiet input passes almost unchanged, while loud input levels off at 1/drive: 0.625 for a drive
// of 1.6.
float Saturate(float x, float drive) { return std::tanh(x * drive) / drive; }

Signal Resample(const Signal& in, int fromRate, int toRate) {
  if (fromRate == toRate || in.empty() || fromRate <= 0 || toRate <= 0) return in;
  const double ratio = static_cast<double>(toRate) / fromRate;
  const size_t outLen = static_cast<size_t>(std::floor(static_cast<double>(in.size()) * ratio));
  // Cut below the lower of the two Nyquist limits.
  const double cutoff = std::min(1.0, ratio) * 0.95;
  const int taps = 16;
  Signal out(outLen, 0.0f);
  for (size_t i = 0; i < outLen; ++i) {
    const double centre = static_cast<double>(i) / ratio;
    // With a ratio of 2, output 5 is centred on input 2.5 and reads inputs -13 to 18; those before
    // the start count as silence.
    const long first = static_cast<long>(std::floor(centre)) - taps + 1;
    double acc = 0;
    for (long k = first; k < first + 2 * taps; ++k) {
      if (k < 0 || k >= static_cast<long>(in.size())) continue;
      const double t = centre - static_cast<double>(k);
      const double x = t * cutoff;
      const double sinc = std::fabs(x) < 1e-9 ? 1.0 : std::sin(kPi * x) / (kPi * x);
      const double window = 0.5 + 0.5 * std::cos(kPi * t / taps);
      // The cutoff factor offsets the wider sinc, keeping the overall level.
      acc += in[static_cast<size_t>(k)] * sinc * window * cutoff;
    }
    out[i] = static_cast<float>(acc);
  }
  return out;
}

Signal TrimSilence(const Signal& in, float threshold) {
  // The limit is relative to the peak; for pure silence it is zero, so nothing is trimmed.
  const float limit = Peak(in) * threshold;
  size_t first = 0;
  while (first < in.size() && std::fabs(in[first]) < limit) ++first;
  size_t last = in.size();
  while (last > first && std::fabs(in[last - 1]) < limit) --last;
  return Signal(in.begin() + static_cast<long>(first), in.begin() + static_cast<long>(last));
}

}   // namespace soundgen
