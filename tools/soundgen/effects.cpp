#include "effects.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// A shell coming in: a falling whistle that grows louder as it nears.
Signal MakeWhistle(CRng& rng, float seconds, float fromHz, float toHz) {
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  CBiquad air = CBiquad::BandPass(kRate, 2500.0f, 0.8f);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s.size());
    const float freq = fromHz * std::pow(toHz / fromHz, t) * (1.0f + 0.006f * std::sin(2 * kPi * 7.0f * t * seconds));
    phase += freq / kRate;
    const float tone = std::sin(2 * kPi * static_cast<float>(phase));
    const float rush = air.Process(rng.Bipolar());
    const float swell = 0.08f + 0.92f * t * t;
    s[i] = swell * (0.34f * tone + 0.12f * rush);
  }
  FadeIn(s, 0.15f);
  FadeOut(s, 0.02f);
  return s;
}

// The end of a shot's sound: cut or padded to `seconds`, faded out over
// `fade` seconds, then brought to `peak`.
void Finish(Signal& s, float seconds, float fade, float peak) {
  s.resize(static_cast<size_t>(Samples(seconds)), 0.0f);
  FadeOut(s, fade);
  NormalisePeak(s, peak);
}

// The low thump of a detonation or of a heavy gun: a falling sine.
Signal MakeBoom(float seconds, float fromHz, float toHz, float decay) {
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float freq = toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.5f));
    phase += freq / kRate;
    s[i] = std::sin(2 * kPi * static_cast<float>(phase)) * std::exp(-t / decay);
  }
  FadeIn(s, 0.002f);
  return s;
}

// Noise whose low-pass corner falls from `fromHz` to `toHz`: the bright
// crack of a blast that darkens as it spreads.
Signal MakeBlast(CRng& rng, float seconds, float fromHz, float toHz, float decay) {
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  COnePole a, b;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float corner = toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.6f));
    const float n = b.Process(a.Process(rng.Bipolar(), kRate, corner), kRate, corner);
    s[i] = n * std::exp(-t / decay);
  }
  FadeIn(s, 0.001f);
  NormalisePeak(s, 1.0f);
  return s;
}

// Low rumble that lingers after a blast (distance, hull, water).
Signal MakeRumble(CRng& rng, float seconds, float cornerHz, float decay) {
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  CBiquad lp1 = CBiquad::LowPass(kRate, cornerHz), lp2 = CBiquad::LowPass(kRate, cornerHz);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] = lp2.Process(lp1.Process(rng.Bipolar())) * std::exp(-t / decay);
  }
  NormalisePeak(s, 1.0f);
  FadeOut(s, seconds * 0.3f);
  return s;
}

// One short grain of band-passed noise: a piece of debris or a crackle.
Signal MakeGrain(CRng& rng, float seconds, float centreHz, float q) {
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  CBiquad bp = CBiquad::BandPass(kRate, centreHz, q);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s.size());
    s[i] = bp.Process(rng.Bipolar()) * std::exp(-5.0f * t);
  }
  // Rounded onset: a grain is a rattle, not a click across the band.
  FadeIn(s, std::min(0.002f, seconds * 0.3f));
  NormalisePeak(s, 1.0f);
  return s;
}

// A metal fragment striking the deck: a few inharmonic partials.
Signal MakeClank(CRng& rng, float baseHz) {
  Signal s(static_cast<size_t>(Samples(0.25f)), 0.0f);
  const float ratios[] = {1.0f, 2.76f, 5.40f};
  for (float r : ratios) {
    const float f = baseHz * r * (0.97f + 0.06f * rng.Unit());
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      s[i] += std::sin(2 * kPi * f * t) * std::exp(-t * (14.0f + 6.0f * r)) / r;
    }
  }
  NormalisePeak(s, 1.0f);
  return s;
}

// A water droplet: a short sine that rises in pitch.
Signal MakeDroplet(CRng& rng) {
  const float seconds = 0.012f + 0.02f * rng.Unit();
  const float f0 = 900.0f + 1800.0f * rng.Unit();
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s.size());
    phase += f0 * (1.0f + 1.2f * t) / kRate;
    s[i] = std::sin(2 * kPi * static_cast<float>(phase)) * std::sin(kPi * t);
  }
  return s;
}

}   // namespace

Signal MakeBip() {
  // A clean, bright click: a rounded square tone with a fast decay. It
  // plays at a third of full sample volume, so it is made dense and full:
  // gently driven so that its body stays near the top of the range.
  Signal s(static_cast<size_t>(Samples(0.09f)), 0.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 1480.0f;
    const float tone =
        std::sin(2 * kPi * f * t) + std::sin(2 * kPi * 3 * f * t) / 3.0f + std::sin(2 * kPi * 5 * f * t) / 8.0f;
    const float env = std::min(1.0f, t / 0.0015f) * std::exp(-t / 0.04f);
    s[i] = Saturate(1.8f * tone * env, 1.0f);
  }
  FadeOut(s, 0.012f);
  NormalisePeak(s, 0.93f);
  return s;
}

Signal MakeFire() {
  // A naval gun: a sharp crack, a heavy falling boom and the blast, all
  // within the first half second, then a rolling echo over the water.
  CRng rng(0xf12e);
  Signal s;
  Signal crack = MakeBlast(rng, 0.05f, 9000.0f, 2500.0f, 0.012f);
  Signal blast = MakeBlast(rng, 0.5f, 5000.0f, 250.0f, 0.08f);
  // The boom rings out to nothing: cut short while it still sounds, it
  // would end in a step.
  Signal boom = MakeBoom(1.2f, 120.0f, 38.0f, 0.16f);
  Signal tail = MakeRumble(rng, 1.1f, 260.0f, 0.35f);
  FadeIn(tail, 0.06f);
  MixInto(s, crack, 0, 0.55f);
  MixInto(s, blast, 0, 0.75f);
  MixInto(s, boom, 0, 1.0f);
  MixInto(s, tail, Samples(0.04f), 0.32f);
  // Echoes from the far shore, duller each time.
  Signal echo = blast;
  CBiquad dull = CBiquad::LowPass(kRate, 700.0f);
  for (float& v : echo) v = dull.Process(v);
  MixInto(s, echo, Samples(0.23f), 0.22f);
  MixInto(s, echo, Samples(0.52f), 0.10f);
  for (float& v : s) v = Saturate(v, 1.6f);
  Finish(s, 1.25f, 0.5f, 0.89f);
  return s;
}

Signal MakeHit() {
  CRng rng(0x417);
  const int impact = Samples(kImpactSeconds);
  Signal s = MakeWhistle(rng, kImpactSeconds, 1700.0f, 640.0f);
  Scale(s, 0.55f);

  // The detonation.
  MixInto(s, MakeBlast(rng, 1.4f, 8000.0f, 180.0f, 0.26f), impact, 0.9f);
  MixInto(s, MakeBoom(1.2f, 95.0f, 30.0f, 0.38f), impact, 1.1f);
  MixInto(s, MakeBlast(rng, 0.04f, 10000.0f, 3000.0f, 0.01f), impact, 0.5f);
  MixInto(s, MakeRumble(rng, 2.0f, 180.0f, 0.7f), impact + Samples(0.05f), 0.45f);

  // Debris raining down for a second and a half: splinters and a few
  // pieces of metal, thinning out.
  for (int k = 0; k < 70; ++k) {
    const float t = 0.12f + 1.6f * std::pow(rng.Unit(), 1.6f);
    const float level = 0.35f * std::exp(-t / 0.9f) * (0.4f + 0.6f * rng.Unit());
    const Signal g = MakeGrain(rng, 0.006f + 0.03f * rng.Unit(), 900.0f + 4200.0f * rng.Unit(), 3.0f);
    MixInto(s, g, impact + Samples(t), level);
  }
  for (int k = 0; k < 6; ++k) {
    const float t = 0.3f + 1.2f * rng.Unit();
    MixInto(s, MakeClank(rng, 420.0f + 500.0f * rng.Unit()), impact + Samples(t), 0.16f * std::exp(-t / 1.2f));
  }
  for (size_t i = static_cast<size_t>(impact); i < s.size(); ++i) s[i] = Saturate(s[i], 1.4f);
  Finish(s, 3.6f, 0.6f, 0.89f);
  return s;
}

Signal MakeSplash() {
  CRng rng(0x5b1a);
  const int impact = Samples(kImpactSeconds);
  Signal s = MakeWhistle(rng, kImpactSeconds, 1550.0f, 700.0f);
  Scale(s, 0.55f);

  // The shell striking the water: a dull thump and a broad rush of spray.
  MixInto(s, MakeBoom(0.4f, 75.0f, 40.0f, 0.09f), impact, 0.8f);
  Signal rush(static_cast<size_t>(Samples(1.9f)), 0.0f);
  CBiquad hp = CBiquad::HighPass(kRate, 500.0f), lp = CBiquad::LowPass(kRate, 4200.0f);
  for (size_t i = 0; i < rush.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = std::min(1.0f, t / 0.012f) * (0.65f * std::exp(-t / 0.22f) + 0.35f * std::exp(-t / 0.8f));
    rush[i] = lp.Process(hp.Process(rng.Bipolar())) * env;
  }
  NormalisePeak(rush, 1.0f);
  MixInto(s, rush, impact, 0.75f);

  // The column of water falling back: a soft hiss full of droplets.
  Signal fall(static_cast<size_t>(Samples(1.8f)), 0.0f);
  CBiquad bp = CBiquad::BandPass(kRate, 3200.0f, 0.9f);
  for (size_t i = 0; i < fall.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(fall.size());
    fall[i] = bp.Process(rng.Bipolar()) * std::sin(kPi * std::sqrt(t)) * (1.0f - t);
  }
  NormalisePeak(fall, 1.0f);
  MixInto(s, fall, impact + Samples(0.3f), 0.4f);
  for (int k = 0; k < 90; ++k) {
    const float t = 0.25f + 1.6f * std::pow(rng.Unit(), 1.3f);
    MixInto(s, MakeDroplet(rng), impact + Samples(t), 0.3f * std::exp(-t / 1.0f) * (0.3f + 0.7f * rng.Unit()));
  }
  // Even out the thump against the spray, so the splash carries as well
  // as the explosion does.
  NormalisePeak(s, 1.0f);
  for (size_t i = static_cast<size_t>(impact); i < s.size(); ++i) s[i] = Saturate(s[i] * 1.6f, 1.3f);
  Finish(s, 3.5f, 0.5f, 0.85f);
  return s;
}

Signal MakeSquelch(CRng& rng, float seconds, float level) {
  Signal s(static_cast<size_t>(Samples(seconds)), 0.0f);
  CBiquad hp = CBiquad::HighPass(kRate, 700.0f), lp = CBiquad::LowPass(kRate, 3600.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(s.size());
    s[i] = lp.Process(hp.Process(rng.Bipolar())) * level * (1.0f - 0.5f * t);
  }
  FadeIn(s, 0.003f);
  FadeOut(s, 0.008f);
  return s;
}

Signal MakeRadioNoise() {
  // A burst of static as the radio opens and closes: band-limited hiss
  // with crackles and a slow flutter.
  CRng rng(0x0157a71c);
  Signal s(static_cast<size_t>(Samples(0.42f)), 0.0f);
  CBiquad hp = CBiquad::HighPass(kRate, 300.0f), lp = CBiquad::LowPass(kRate, 3200.0f);
  CBiquad hp2 = CBiquad::HighPass(kRate, 300.0f), lp2 = CBiquad::LowPass(kRate, 3200.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = rng.Bipolar();
    if (rng.Unit() < 0.004f) v += 6.0f * rng.Bipolar();   // crackle
    const float flutter = 0.75f + 0.25f * std::sin(2 * kPi * 23.0f * t);
    s[i] = lp2.Process(hp2.Process(lp.Process(hp.Process(v)))) * flutter;
  }
  for (float& v : s) v = Saturate(v, 1.5f);
  FadeIn(s, 0.004f);
  FadeOut(s, 0.06f);
  NormalisePeak(s, 0.7f);
  return s;
}

}   // namespace soundgen
