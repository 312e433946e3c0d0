// The bytes of a sound file, read whole so that what the checks pass is exactly what the library
// loads (from memory, never from the file a second time).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Empty when the file cannot be read, or is larger than the library takes in one piece; no check
// passes an empty file.
std::vector<uint8_t> ReadSoundFile(const std::string& path);
