#include "audio/sound_file.h"

#include <climits>
#include <fstream>

std::vector<uint8_t> ReadSoundFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  // The library's memory reader counts its length in an int.
  if (size <= 0 || size > INT_MAX) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
  return bytes;
}
