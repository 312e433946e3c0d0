// The WAV check against crafted files: each case breaks one thing of a good effect and must be refused
// for that reason, and the good effect itself passes.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "audio/wav_check.h"
#include "sound_fixtures.h"

namespace {

// Least significant byte first. The braces build a string from a list of chars, so zero bytes
// count: Le16(0) is two bytes long, not empty.
std::string Le16(uint32_t v) { return {char(v), char(v >> 8)}; }
std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// The good effect: 8-bit mono, "fmt " at 12, "data" at 36.
const std::string kTone = ToneWavBytes(50, 40, 200);
constexpr size_t kFmt = 12, kData = 36;

// Overwrites in place, so as long as the field fits inside the bytes, the length and all later
// offsets stay valid. The argument is a copy, which leaves kTone intact.
std::string With(std::string bytes, size_t at, const std::string& field) {
  return bytes.replace(at, field.size(), field);
}
// A format field of the good effect set to a value: 2 bytes, or 4 for the rate.
std::string Format(size_t field, uint32_t value, bool wide = false) {
  // The 8 skips the chunk's id and length: Format(12, 2) writes 02 00 at 12 + 8 + 12 = 32, the
  // block alignment.
  return With(kTone, kFmt + 8 + field, wide ? Le32(value) : Le16(value));
}
// Shifts the tail but leaves the RIFF length at offset 4 as it was, so a case expected to pass
// relies on the check accepting that mismatch.
std::string Insert(const std::string& bytes, size_t at, const std::string& what) {
  return bytes.substr(0, at) + what + bytes.substr(at);
}

struct Case {
  const char* name;
  std::function<std::string()> bytes;
  WavFault fault;
};
// GoogleTest finds this by argument type and shows the case's name instead of the struct's raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Fields that depend on each other change together, so only the intended fault remains: six
// channels also get block alignment 6, and 16-bit stereo gets 2 * 16 / 8 = 4. The length
// 0xfffffff8 targets 32-bit wraparound: 36 + 8 + 0xfffffff8 comes back to 36, the same chunk
// again. The three-byte LIST chunk has no pad byte, so "data" starts at 36 + 8 + 3 = 47.
const Case kCases[] = {
    {"GoodEightBitMono", [] { return kTone; }, WavFault::kNone},
    {"SixteenBitStereo",
     [] { return Format(14, 16).replace(kFmt + 8 + 2, 2, Le16(2)).replace(kFmt + 8 + 12, 2, Le16(4)); },
     WavFault::kNone},
    {"ExtraChunkBeforeTheData", [] { return Insert(kTone, kData, "LIST" + Le32(3) + "abc"); }, WavFault::kNone},
    {"BytesAfterTheData", [] { return kTone + "junk"; }, WavFault::kNone},
    {"Empty", [] { return std::string(); }, WavFault::kNotRiffWave},
    {"NotRiff", [] { return With(kTone, 0, "RIFX"); }, WavFault::kNotRiffWave},
    {"NotWave", [] { return With(kTone, 8, "AVI "); }, WavFault::kNotRiffWave},
    {"CutInsideAChunkHeader", [] { return kTone.substr(0, kData + 5); }, WavFault::kChunkOutsideFile},
    {"DataLongerThanTheFile", [] { return kTone.substr(0, kTone.size() - 1); }, WavFault::kChunkOutsideFile},
    {"ChunkLeadingBackOntoItself", [] { return Insert(kTone, kData, "junk" + Le32(0xfffffff8u)); },
     WavFault::kChunkOutsideFile},
    {"ChunkLengthOfFourGigabytes", [] { return Insert(kTone, kData, "junk" + Le32(0xffffffffu)); },
     WavFault::kChunkOutsideFile},
    {"DataBeforeTheFormat", [] { return kTone.substr(0, kFmt) + kTone.substr(kData); }, WavFault::kFormatMissing},
    {"FormatTooShort", [] { return With(kTone, kFmt + 4, Le32(14)).erase(kFmt + 8 + 14, 2); }, WavFault::kFormatShort},
    {"FormatTwice", [] { return Insert(kTone, kData, kTone.substr(kFmt, kData - kFmt)); }, WavFault::kFormatRepeated},
    {"Compressed", [] { return Format(0, 2); }, WavFault::kNotPcm},
    {"ZeroChannels", [] { return Format(2, 0); }, WavFault::kChannels},
    {"SixChannels", [] { return Format(2, 6).replace(kFmt + 8 + 12, 2, Le16(6)); }, WavFault::kChannels},
    {"TwentyFourBits", [] { return Format(14, 24).replace(kFmt + 8 + 12, 2, Le16(3)); }, WavFault::kBits},
    {"ZeroBits", [] { return Format(14, 0); }, WavFault::kBits},
    {"BlockAlignmentOfSixteenBitsOnEightBitSamples", [] { return Format(12, 2); }, WavFault::kBlockAlign},
    {"ZeroBlockAlignment", [] { return Format(12, 0); }, WavFault::kBlockAlign},
    {"ZeroRate", [] { return Format(4, 0, true); }, WavFault::kRate},
    {"NoDataChunk", [] { return kTone.substr(0, kData); }, WavFault::kDataMissing},
};

class WavCheck : public testing::TestWithParam<Case> {};

TEST_P(WavCheck, RefusesEachBrokenPartAndPassesGoodEffects) {
  const std::string bytes = GetParam().bytes();
  // Comparing names rather than enum values makes a failure readable, but two faults sharing a
  // name would pass for each other.
  EXPECT_STREQ(WavFaultName(CheckWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
               WavFaultName(GetParam().fault));
}

// The name becomes part of the test's name, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, WavCheck, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}   // namespace
