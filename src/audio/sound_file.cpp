#include "audio/sound_file.h"

#include <climits>
#include <cstdio>

#include "platform/files.h"

std::vector<uint8_t> ReadSoundFile(const std::string& path) {
  // Through the file layer's regular-file open: a FIFO or a device in a sound's place is refused at
  // once instead of being waited on.
  std::FILE* file = OpenRegularFile(path, "rb");
  if (!file) return {};
  std::vector<uint8_t> bytes;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  // The library's memory reader counts its length in an int.
  if (size > 0 && size <= INT_MAX && std::fseek(file, 0, SEEK_SET) == 0) {
    bytes.resize(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
  }
  std::fclose(file);
  return bytes;
}
