#include "instruments.h"

#include "signal_kit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace soundgen {

namespace {

double MidiHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

int XmNote(int midi) { return midi - 11; }   // XM C-4 (49) is MIDI middle C (60)

std::vector<int16_t> ToPcm(Signal s) {
  NormalisePeak(s, 0.99f);
  std::vector<int16_t> pcm(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
  return pcm;
}

// Soft clipping at full scale: the wave keeps its peak but fills more of
// it, so that a voice holds more of its loudness through the game's quiet
// 8-bit mix. A point-by-point curve, so a seamless loop stays seamless.
void Drive(Signal& s, float drive) {
  NormalisePeak(s, 1.0f);
  const float top = std::tanh(drive);
  for (float& v : s) v = std::tanh(v * drive) / top;
}

struct ToneRecipe {
  const char* name;
  int baseMidi;                         // the note the sample is tuned to
  int period;                           // samples per cycle at the sample's own rate
  int attackCycles;                     // the unlooped start
  int loopCycles;                       // the looped, steady part
  float detune;                         // level of the second, slightly sharp reed (0 = none)
  float attackBite;                     // extra brightness at the very start
  float drive;                          // soft clipping of the wave (0 = none)
  std::function<float(int)> harmonic;   // amplitude of harmonic n
};

// A sustained tone whose loop holds a whole number of cycles of both its
// oscillators, so that the loop point is seamless. The second oscillator
// runs one cycle more per loop: a slow beating, as between two reeds.
XmInstrument MakeTone(const ToneRecipe& recipe) {
  const double f0 = MidiHz(recipe.baseMidi);
  const double rate = f0 * recipe.period;
  const int total = (recipe.attackCycles + recipe.loopCycles) * recipe.period;
  const int attackLen = recipe.attackCycles * recipe.period;
  const int maxHarmonic = std::min(recipe.period / 2 - 1, static_cast<int>(9000.0 / f0));
  const double ratio2 = static_cast<double>(recipe.loopCycles + 1) / recipe.loopCycles;
  Signal s(static_cast<size_t>(total), 0.0f);
  for (int n = 1; n <= maxHarmonic; ++n) {
    const float a = recipe.harmonic(n);
    if (a == 0.0f) continue;
    for (int i = 0; i < total; ++i) {
      const double p1 = static_cast<double>(i) / recipe.period;
      const double p2 = p1 * ratio2;
      float bite = 1.0f;
      if (i < attackLen && n > 1)
        bite += recipe.attackBite * (1.0f - static_cast<float>(i) / static_cast<float>(attackLen));
      const float v =
          static_cast<float>(std::sin(2.0 * kPi * n * p1) + recipe.detune * std::sin(2.0 * kPi * n * p2 + n));
      s[static_cast<size_t>(i)] += a * bite * v;
    }
  }
  if (recipe.drive > 0) Drive(s, recipe.drive);
  // The note's onset is in the wave itself, so that the envelope can start
  // at its full level instead of stepping up tick by tick.
  const int onset = std::min(attackLen, static_cast<int>(rate * 0.002));
  for (int i = 0; i < onset; ++i) s[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(onset);
  XmInstrument ins;
  ins.name = recipe.name;
  ins.sample = ToPcm(s);
  ins.loopStart = static_cast<uint32_t>(attackLen);
  ins.loopLength = static_cast<uint32_t>(recipe.loopCycles * recipe.period);
  TuneInstrument(ins, rate, XmNote(recipe.baseMidi));
  return ins;
}

// A one-shot sound at the mixing rate, played at C-4.
XmInstrument MakeHit(const char* name, Signal s) {
  XmInstrument ins;
  ins.name = name;
  ins.sample = ToPcm(std::move(s));
  TuneInstrument(ins, kRate, XmNote(60));
  return ins;
}

Signal Kick() {
  Signal s(static_cast<size_t>(Samples(0.42f)), 0.0f);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 48.0f + 110.0f * std::exp(-t / 0.035f);
    phase += f / kRate;
    s[i] = Saturate(1.4f * std::sin(2 * kPi * static_cast<float>(phase)) * std::exp(-t / 0.16f), 1.2f);
  }
  // A soft felt beater: a touch of click at the start.
  CRng rng(0xb0b);
  for (int i = 0; i < Samples(0.004f); ++i)
    s[static_cast<size_t>(i)] += 0.25f * rng.Bipolar() * (1.0f - static_cast<float>(i) / Samples(0.004f));
  FadeOut(s, 0.05f);
  return s;
}

Signal Snare() {
  // A marching snare: a tight drum head and the rattle of its wires.
  Signal s(static_cast<size_t>(Samples(0.3f)), 0.0f);
  CRng rng(0x5a4e);
  CBiquad hp = CBiquad::HighPass(kRate, 1800.0f), bp = CBiquad::BandPass(kRate, 5200.0f, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float head = std::sin(2 * kPi * 196.0f * t) * std::exp(-t / 0.035f) +
                       0.5f * std::sin(2 * kPi * 331.0f * t) * std::exp(-t / 0.02f);
    const float n = rng.Bipolar();
    const float wires = (0.7f * hp.Process(n) + 0.5f * bp.Process(n)) * std::exp(-t / 0.075f);
    s[i] = 0.7f * head + wires;
  }
  FadeIn(s, 0.0008f);
  FadeOut(s, 0.04f);
  return s;
}

Signal Tambourine() {
  Signal s(static_cast<size_t>(Samples(0.16f)), 0.0f);
  CRng rng(0x7a3b);
  CBiquad hp = CBiquad::HighPass(kRate, 6000.0f);
  const float jingles[] = {5300.0f, 6750.0f, 8100.0f, 9400.0f};
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = 0.6f * hp.Process(rng.Bipolar());
    for (float f : jingles) v += 0.2f * std::sin(2 * kPi * f * t + f);
    s[i] = v * std::exp(-t / 0.04f) * std::min(1.0f, t / 0.002f);
  }
  return s;
}

Signal Bell() {
  // A ship's bell: a strong strike tone over a long hum, inharmonic upper
  // partials dying away first.
  const float f0 = static_cast<float>(MidiHz(72));
  struct Partial {
    float ratio, level, decay;
  };
  const Partial partials[] = {
      {0.5f, 0.45f, 1.6f}, {1.0f, 1.0f, 1.1f},   {1.19f, 0.45f, 0.8f},  {1.5f, 0.35f, 0.7f},
      {2.0f, 0.5f, 0.55f}, {2.52f, 0.3f, 0.35f}, {3.01f, 0.22f, 0.25f}, {4.07f, 0.12f, 0.15f},
  };
  Signal s(static_cast<size_t>(Samples(2.2f)), 0.0f);
  for (const Partial& p : partials)
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      s[i] += p.level * std::sin(2 * kPi * f0 * p.ratio * t) * std::exp(-t / p.decay);
    }
  FadeIn(s, 0.001f);
  FadeOut(s, 0.2f);
  return s;
}

void Envelope(XmInstrument& ins, std::vector<XmEnvelopePoint> pts, int sustain, uint16_t fadeout) {
  ins.volumeEnvelope = std::move(pts);
  ins.sustainPoint = sustain;
  ins.fadeout = fadeout;
}

}   // namespace

std::vector<XmInstrument> MakeInstruments() {
  std::vector<XmInstrument> list;

  // Concertina: a bright reed, pulse-like, with a second reed beating.
  XmInstrument concertina =
      MakeTone({"concertina", 72, 64, 8, 240, 0.55f, 0.6f, 2.0f, [](int n) {
                  return static_cast<float>(std::fabs(std::sin(kPi * n * 0.3)) / n / (1.0 + std::pow(n / 9.0, 2.0)));
                }});
  Envelope(concertina, {{0, 64}, {8, 54}, {200, 50}}, 1, 0x0C00);
  concertina.volume = 62;
  concertina.vibratoType = 0;
  concertina.vibratoSweep = 40;
  concertina.vibratoDepth = 2;
  concertina.vibratoRate = 12;
  list.push_back(concertina);

  // Accordion: the softer, rounder chords under the tune.
  XmInstrument accordion =
      MakeTone({"accordion", 60, 128, 4, 120, 0.7f, 0.0f, 2.0f,
                [](int n) { return static_cast<float>((n % 2 ? 1.0 : 0.55) / n / (1.0 + std::pow(n / 5.0, 2.0))); }});
  Envelope(accordion, {{0, 60}, {10, 52}, {200, 48}}, 1, 0x1600);
  accordion.volume = 41;
  list.push_back(accordion);

  // Tuba: a round brass bass with a blat at the start of each note.
  XmInstrument tuba = MakeTone({"tuba", 48, 256, 12, 24, 0.0f, 1.6f, 1.5f, [](int n) {
                                  return static_cast<float>(std::exp(-n / 4.5) / std::sqrt(static_cast<double>(n)));
                                }});
  Envelope(tuba, {{0, 64}, {8, 54}, {60, 46}}, 1, 0x1600);
  tuba.volume = 64;
  list.push_back(tuba);

  // Bugle: brass with a formant around a kilohertz.
  XmInstrument bugle = MakeTone({"bugle", 72, 64, 10, 60, 0.0f, 1.2f, 1.5f, [](int n) {
                                   const double f = n * MidiHz(72);
                                   return static_cast<float>(std::pow(n, -0.6) *
                                                             (0.35 + std::exp(-std::pow((f - 1200.0) / 900.0, 2.0))));
                                 }});
  Envelope(bugle, {{0, 64}, {8, 56}, {200, 50}}, 1, 0x0C00);
  bugle.volume = 64;
  bugle.vibratoSweep = 60;
  bugle.vibratoDepth = 3;
  bugle.vibratoRate = 14;
  list.push_back(bugle);

  // Fife: nearly a pure tone, a little breathy in its second harmonic.
  XmInstrument fife = MakeTone({"fife", 84, 32, 6, 120, 0.15f, 0.3f, 1.0f, [](int n) {
                                  return n == 1 ? 1.0f : n == 2 ? 0.12f : n == 3 ? 0.2f : 0.0f;
                                }});
  Envelope(fife, {{0, 60}, {10, 54}, {200, 50}}, 1, 0x0C00);
  fife.volume = 40;
  fife.vibratoSweep = 30;
  fife.vibratoDepth = 4;
  fife.vibratoRate = 18;
  list.push_back(fife);

  // The drums are driven like the band, so that a beat carries as far as
  // a held note does.
  Signal kickWave = Kick();
  Drive(kickWave, 2.0f);
  XmInstrument kick = MakeHit("bass drum", kickWave);
  kick.volume = 64;
  list.push_back(kick);
  Signal snareWave = Snare();
  Drive(snareWave, 2.0f);
  XmInstrument snare = MakeHit("snare drum", snareWave);
  snare.volume = 50;
  list.push_back(snare);
  Signal tambourineWave = Tambourine();
  Drive(tambourineWave, 1.5f);
  XmInstrument tambourine = MakeHit("tambourine", tambourineWave);
  tambourine.volume = 32;
  list.push_back(tambourine);

  XmInstrument bell;
  bell.name = "ship's bell";
  bell.sample = ToPcm(Bell());
  TuneInstrument(bell, kRate, XmNote(72));
  bell.volume = 48;
  list.push_back(bell);

  return list;
}

}   // namespace soundgen
