// A FastTracker 2 extended module (XM) in memory, and its file layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr uint8_t kXmKeyOff = 97;

// XM effect numbers used by our music.
enum XmEffect : uint8_t {
  XM_FX_POSITION_JUMP = 0x0B,
  XM_FX_SET_VOLUME = 0x0C,
  XM_FX_PATTERN_BREAK = 0x0D,
  XM_FX_SET_SPEED = 0x0F,   // below 0x20 ticks per row, else BPM
};

struct XmCell {
  uint8_t note = 0;         // 1 = C-0 ... 96 = B-7, 97 = key off
  uint8_t instrument = 0;   // 1-based, 0 = none
  uint8_t volume = 0;       // volume column: 0x10 + 0..64 sets volume
  uint8_t effect = 0;
  uint8_t param = 0;
};

struct XmPattern {
  XmPattern(int rows, int channels) : rows(rows), channels(channels), cells(static_cast<size_t>(rows * channels)) {}
  XmCell& At(int row, int channel) { return cells[static_cast<size_t>(row * channels + channel)]; }
  const XmCell& At(int row, int channel) const { return cells[static_cast<size_t>(row * channels + channel)]; }
  int rows;
  int channels;
  std::vector<XmCell> cells;
};

struct XmEnvelopePoint {
  uint16_t tick;
  uint16_t value;   // 0 .. 64
};

struct XmInstrument {
  std::string name;
  std::vector<int16_t> sample;   // 16-bit signed PCM
  uint32_t loopStart = 0;        // in sample frames
  uint32_t loopLength = 0;       // 0 = no loop
  uint8_t volume = 64;
  int8_t finetune = 0;   // 1/128 semitone
  int8_t relativeNote = 0;
  uint8_t panning = 128;
  std::vector<XmEnvelopePoint> volumeEnvelope;   // empty = none
  int sustainPoint = -1;
  uint16_t fadeout = 0;
  uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

struct XmModule {
  std::string name;
  int channels = 8;
  int speed = 6;
  int bpm = 125;
  int restart = 0;
  std::vector<uint8_t> orders;
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;
};

// Sets `relativeNote` and `finetune` so that the XM note `baseNote` plays
// the sample at `sampleRate` (linear frequency table, C-4 = 8363 Hz).
void TuneInstrument(XmInstrument& ins, double sampleRate, int baseNote);

// The whole file. Empty on an impossible module (too many rows, patterns...).
std::vector<uint8_t> SerialiseXm(const XmModule& m);

}   // namespace soundgen
