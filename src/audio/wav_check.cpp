#include "audio/wav_check.h"

#include <cstring>

namespace {

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }
bool Is(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

constexpr size_t kFormatBytes = 16;   // tag, channels, rate, bytes a second, block alignment, bits

WavFault CheckFormat(const uint8_t* fmt) {
  const uint32_t tag = Le16(fmt), channels = Le16(fmt + 2), rate = Le32(fmt + 4);
  const uint32_t blockAlign = Le16(fmt + 12), bits = Le16(fmt + 14);
  if (tag != 1) return WavFault::kNotPcm;
  if (channels != 1 && channels != 2) return WavFault::kChannels;
  if (bits != 8 && bits != 16) return WavFault::kBits;
  // The mixer tells 16-bit samples from 8-bit ones by the block alignment alone.
  if (blockAlign != channels * bits / 8) return WavFault::kBlockAlign;
  if (rate == 0) return WavFault::kRate;
  return WavFault::kNone;
}

}   // namespace

WavFault CheckWav(const uint8_t* data, size_t size) {
  if (!data || size < 12 || !Is(data, "RIFF") || !Is(data + 8, "WAVE")) return WavFault::kNotRiffWave;
  // The chunks are walked as the library's reader walks them, each straight after the last one's body
  // (it skips no pad byte after an odd length), so the chunks checked are the chunks it reads. It stops
  // at the first "data" chunk.
  const uint8_t* format = nullptr;
  size_t at = 12;
  while (at < size) {
    if (size - at < 8) return WavFault::kChunkOutsideFile;
    const uint8_t* chunk = data + at;
    const size_t length = Le32(chunk + 4);
    const size_t body = at + 8;
    if (length > size - body) return WavFault::kChunkOutsideFile;
    if (Is(chunk, "fmt ")) {
      if (format) return WavFault::kFormatRepeated;
      if (length < kFormatBytes) return WavFault::kFormatShort;
      format = data + body;
    } else if (Is(chunk, "data")) {
      if (!format) return WavFault::kFormatMissing;
      return CheckFormat(format);
    }
    at = body + length;
  }
  return WavFault::kDataMissing;
}

const char* WavFaultName(WavFault fault) {
  switch (fault) {
    case WavFault::kNone: return "none";
    case WavFault::kNotRiffWave: return "not RIFF WAVE";
    case WavFault::kChunkOutsideFile: return "chunk outside the file";
    case WavFault::kFormatMissing: return "format missing";
    case WavFault::kFormatShort: return "format short";
    case WavFault::kFormatRepeated: return "format repeated";
    case WavFault::kNotPcm: return "not PCM";
    case WavFault::kChannels: return "channels";
    case WavFault::kBits: return "bits";
    case WavFault::kBlockAlign: return "block alignment";
    case WavFault::kRate: return "rate";
    case WavFault::kDataMissing: return "data missing";
  }
  return "?";
}
