/*
 * Turns mono float signals into 16-bit PCM WAV files and reads PCM WAV files back as mono floats.
 * Both directions hold the whole file in memory and handle its little-endian fields byte by byte,
 * so the host's byte order does not matter. The reader walks the chunks in file order, remembers
 * the format fields, and finishes at the first data chunk.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace soundgen {

namespace {

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}

uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }

uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

}   // namespace

int WriteWav(const std::string& path, const Signal& s, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: 44 header bytes - 8 = 36, plus the samples.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);   // PCM
  Put16(b, 1);   // mono
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate) * 2);
  Put16(b, 2);    // block align
  Put16(b, 16);   // bits
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (float v : s) {
    const float c = std::clamp(v, -1.0f, 1.0f);
    // Full scale is symmetric: 1.0 becomes 32767 and -1.0 becomes -32767, so the cast cannot
    // overflow.
    const auto q = static_cast<int16_t>(std::lround(c * 32767.0f));
    Put16(b, static_cast<uint16_t>(q));
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 1;
  const size_t written = std::fwrite(b.data(), 1, b.size(), f);
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  const int closed = std::fclose(f);
  return (written == b.size() && closed == 0) ? 0 : 1;
}

int ReadWav(const std::string& path, Signal& out, int& rate) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 1;
  std::vector<uint8_t> b;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + n);
  std::fclose(f);
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return 2;

  uint32_t channels = 0, bits = 0;
  rate = 0;
  size_t pos = 12;
  // A streaming writer may leave the chunk sizes unset; every size is
  // therefore clamped to what the file really holds.
  while (pos + 8 <= b.size()) {
    const uint8_t* id = b.data() + pos;
    // The loop condition guarantees 8 header bytes here, so the subtraction cannot wrap below
    // zero.
    const size_t size = std::min<size_t>(Get32(id + 4), b.size() - pos - 8);
    const uint8_t* body = id + 8;
    if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
      if (Get16(body) != 1) return 3;   // only plain PCM
      channels = Get16(body + 2);
      rate = static_cast<int>(Get32(body + 4));
      bits = Get16(body + 14);
    } else if (std::memcmp(id, "data", 4) == 0) {
      // The format must come before the samples; until then channels is 0 and the data cannot be
      // split into frames.
      if (channels == 0 || (bits != 8 && bits != 16) || rate <= 0) return 4;
      const size_t frame = channels * (bits / 8);
      // Division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames.
      const size_t frames = size / frame;
      out.assign(frames, 0.0f);
      for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (uint32_t c = 0; c < channels; ++c) {
          const uint8_t* p = body + i * frame + c * (bits / 8);
          // 8-bit samples are unsigned around 128, so 0 maps to -1.0 and 128 to 0.
          sum += bits == 8 ? (static_cast<float>(p[0]) - 128.0f) / 128.0f
                           : static_cast<float>(static_cast<int16_t>(Get16(p))) / 32768.0f;
        }
        out[i] = sum / static_cast<float>(channels);
      }
      return 0;
    }
    // Chunks start at even offsets, so an odd size is followed by one padding byte.
    pos += 8 + size + (size & 1);
  }
  return 5;
}

}   // namespace soundgen
