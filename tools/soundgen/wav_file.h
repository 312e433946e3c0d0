// RIFF WAVE reading and writing for the sound generator: 16-bit mono PCM
// out, plain 8/16-bit PCM in (the speech synthesiser's output).
#pragma once

#include "signal_kit.h"

#include <string>

namespace soundgen {

// Writes `s` (clamped to -1 .. 1) as 16-bit mono PCM at `rate`. 0 = success.
int WriteWav(const std::string& path, const Signal& s, int rate = kRate);

// Reads a PCM WAVE file, mixing channels down to mono. 0 = success.
int ReadWav(const std::string& path, Signal& out, int& rate);

}   // namespace soundgen
