// Shared by the fuzz targets: a private temporary folder for files the code under test opens.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

inline const std::string& FuzzDir() {
  static const TempFolder folder("tidewar-fuzz-");
  static const std::string dir = folder.path.empty() ? "/tmp" : folder.path;
  return dir;
}

inline std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
  std::string path = FuzzDir() + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

// The sound classes find their files beside the executable, so sound targets write theirs into a
// private folder there, removed when the target ends. Returns the name the game's way ("folder\\file").
inline std::string WriteFuzzSound(const char* file, const uint8_t* data, size_t size) {
  static const TempFolder folder("sounds-", std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
  if (FILE* f = std::fopen((folder / file).c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return folder.Name() + "\\" + file;
}
