#include "speech.h"

#include "effects.h"
#include "wav_file.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace soundgen {

namespace {

// The voice is fixed so that every build says the lines the same way: a
// British English voice, a little low, as an officer on the radio.
constexpr const char* kVoice = "en-gb";
constexpr const char* kPitch = "38";
constexpr int kFirstSpeed = 165;
constexpr int kFastestSpeed = 330;
constexpr float kSquelchIn = 0.05f;
constexpr float kSquelchOut = 0.07f;

uint32_t Hash(const char* s) {
  uint32_t h = 2166136261u;
  for (; *s; ++s) h = (h ^ static_cast<uint8_t>(*s)) * 16777619u;
  return h;
}

}   // namespace

int CSpeaker::Synthesise(const std::string& text, int wordsPerMinute, Signal& out) const {
  if (program.empty()) return 1;
  std::string dir = (std::filesystem::temp_directory_path() / "tidewar-soundgen-XXXXXX").string();
  if (!mkdtemp(dir.data())) return 2;
  const std::string wav = dir + "/line.wav";
  const std::string speed = std::to_string(wordsPerMinute);

  // The synthesiser runs directly, without a shell, so nothing in the
  // text can become part of a command.
  std::vector<std::string> args = {program, "-v", kVoice, "-s", speed, "-p", kPitch, "-a", "120", "-w", wav, text};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int result = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (result == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) result = 3;
  }
  int rate = 0;
  if (result == 0 && ReadWav(wav, out, rate) != 0) result = 4;
  std::remove(wav.c_str());
  rmdir(dir.c_str());
  if (result != 0) return result;
  out = TrimSilence(out, 0.02f);
  out = Resample(out, rate, kRate);
  return out.size() > static_cast<size_t>(Samples(0.2f)) ? 0 : 5;
}

Signal CSpeaker::Speak(const SpeechLine& line, bool& spoken, int* wordsPerMinute) const {
  const uint32_t seed = Hash(line.file);
  const float budget = line.maxSeconds - kSquelchIn - kSquelchOut - 0.02f;
  spoken = false;
  Signal voice;
  // Speak at a natural pace and only hurry when the line would not fit
  // the wait the battle gives it.
  for (int wpm = kFirstSpeed; wpm <= kFastestSpeed; wpm += 15) {
    if (Synthesise(line.text, wpm, voice) != 0) break;
    if (wordsPerMinute) *wordsPerMinute = wpm;
    if (static_cast<float>(voice.size()) / kRate <= budget) {
      spoken = true;
      break;
    }
  }
  if (!spoken && !voice.empty()) {
    // Still too long at the fastest pace: keep the line, cut short.
    voice.resize(static_cast<size_t>(Samples(budget)));
    FadeOut(voice, 0.05f);
    spoken = true;
  }
  if (!spoken) return RadioCallSign(std::min(line.maxSeconds * 0.8f, 1.6f), seed);
  return RadioFilter(voice, seed);
}

Signal RadioFilter(const Signal& voice, uint32_t seed) {
  CRng rng(seed);
  Signal v = voice;
  NormalisePeak(v, 1.0f);

  // The radio's narrow band: two-pole high and low passes, twice each.
  CBiquad hp1 = CBiquad::HighPass(kRate, 300.0f), hp2 = CBiquad::HighPass(kRate, 300.0f);
  CBiquad lp1 = CBiquad::LowPass(kRate, 3000.0f), lp2 = CBiquad::LowPass(kRate, 3000.0f);
  for (float& x : v) x = lp2.Process(lp1.Process(hp2.Process(hp1.Process(x))));
  NormalisePeak(v, 1.0f);
  // A little overdrive, as a small loudspeaker pushed hard.
  for (float& x : v) x = Saturate(x * 1.8f, 1.0f) / Saturate(1.8f, 1.0f);

  // A bed of static under the voice, in the same band.
  CBiquad shp = CBiquad::HighPass(kRate, 400.0f), slp = CBiquad::LowPass(kRate, 3200.0f);
  for (size_t i = 0; i < v.size(); ++i) {
    float n = rng.Bipolar();
    if (rng.Unit() < 0.002f) n += 5.0f * rng.Bipolar();
    v[i] += 0.05f * slp.Process(shp.Process(n));
  }
  // The saturation's overtones stay inside the radio's band.
  CBiquad top = CBiquad::LowPass(kRate, 3600.0f);
  for (float& x : v) x = top.Process(x);

  Signal out = MakeSquelch(rng, kSquelchIn, 0.35f);
  MixInto(out, v, static_cast<int>(out.size()));
  MixInto(out, MakeSquelch(rng, kSquelchOut, 0.3f), static_cast<int>(out.size()));
  NormalisePeak(out, 0.89f);
  return out;
}

Signal RadioCallSign(float seconds, uint32_t seed) {
  CRng rng(seed);
  Signal out;
  const float dot = 0.06f;
  const float budget = seconds - kSquelchIn - kSquelchOut;
  float used = 0;
  // Dots and dashes chosen from the line's name, so each line differs.
  while (used + 4 * dot < budget) {
    const float len = (rng.Next() & 1) ? 3 * dot : dot;
    Signal tone(static_cast<size_t>(Samples(len)), 0.0f);
    for (size_t i = 0; i < tone.size(); ++i)
      tone[i] = 0.6f * std::sin(2 * kPi * 880.0f * static_cast<float>(i) / kRate);
    FadeIn(tone, 0.004f);
    FadeOut(tone, 0.004f);
    MixInto(out, tone, static_cast<int>(out.size()));
    out.resize(out.size() + static_cast<size_t>(Samples(dot)), 0.0f);
    used += len + dot;
  }
  return RadioFilter(out, seed + 1);
}

}   // namespace soundgen
