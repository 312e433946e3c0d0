// Shared by the fuzz targets: a private temporary folder for files the code under test opens.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline const std::string& FuzzDir() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/tidewar-fuzz-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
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
