// A temporary folder for one test, removed with everything in it afterwards.
#pragma once
#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include "platform/files.h"
#include "util/String.h"

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/tidewar-util-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    path = made ? made : "";
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return path + "/" + name; }

  std::string path;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of a String as Latin-1 bytes, for comparing with plain literals.
inline std::string Text(const Mivo::String& s) { return NarrowLatin1(s.ToChar()); }

// A wide copy of a Latin-1 literal.
inline std::u16string Wide(const std::string& s) { return WidenLatin1(s); }
inline const unsigned short* W(const std::u16string& s) { return reinterpret_cast<const unsigned short*>(s.c_str()); }
