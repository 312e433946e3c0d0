// Spoken radio lines: the speech synthesiser speaks a line, and the line is
// filtered to sound like a ship's radio.
#pragma once

#include "signal_kit.h"

#include <string>

namespace soundgen {

struct SpeechLine {
  const char* file;   // output name, e.g. "choose_target.wav"
  const char* text;   // what is said
  float maxSeconds;   // the whole sound, squelch included, fits this
};

class CSpeaker {
 public:
  // `program` is the full path of espeak-ng, or empty when it is missing.
  explicit CSpeaker(std::string program) : program(std::move(program)) {}

  // Speaks `line` as a radio message. When the synthesiser is missing or
  // fails, a radio call signal of the same length budget stands in for
  // the voice, so the build still succeeds; `spoken` tells which.
  Signal Speak(const SpeechLine& line, bool& spoken, int* wordsPerMinute = nullptr) const;

  std::string program;

 private:
  int Synthesise(const std::string& text, int wordsPerMinute, Signal& out) const;
};

// The radio treatment on its own: band-pass, light saturation, static, and
// a squelch burst before and after.
Signal RadioFilter(const Signal& voice, uint32_t seed);

// What stands in for a voice: a short morse-like call in radio tones.
Signal RadioCallSign(float seconds, uint32_t seed);

}   // namespace soundgen
