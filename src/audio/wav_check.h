// Whether the bytes of a WAV file hold a sound effect libmikmod's WAV reader can take. That reader
// trusts the file: it divides the sample rate by the channel count, so a count of 0 stops the process,
// and it goes from chunk to chunk by their lengths without looking, so a length that leads back onto
// the same chunk keeps it reading for ever (holding the sound lock, so the whole game stops with it).
// Every effect is checked here before the library sees it.
#pragma once
#include <cstddef>
#include <cstdint>

enum class WavFault {
  kNone,               // PCM, 1 or 2 channels of 8 or 16 bits, a "fmt " and a "data" chunk inside the file
  kNotRiffWave,        // no "RIFF" ... "WAVE" header
  kChunkOutsideFile,   // a chunk's header or body runs past the end of the file
  kFormatMissing,      // the "data" chunk comes without a "fmt " chunk before it
  kFormatShort,        // a "fmt " chunk too short to hold the format
  kFormatRepeated,     // a second "fmt " chunk before the "data" chunk
  kNotPcm,             // compressed or otherwise not plain PCM
  kChannels,           // neither 1 nor 2 channels
  kBits,               // neither 8 nor 16 bits a sample
  kBlockAlign,         // the block alignment is not channels times the bytes of a sample
  kRate,               // a sample rate of 0: the sound would never play to its end
  kDataMissing,        // the chunks end without a "data" chunk
};

WavFault CheckWav(const uint8_t* data, size_t size);

// The fault's name, for test messages.
const char* WavFaultName(WavFault fault);
