/*
 * Gives tests a uniquely named folder that lives as long as its TempFolder object, and reads and
 * writes whole files as bytes.
 */
#include "tests/support/temp_folder.h"

#include <errno.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix, const std::string& parent) {
  std::error_code ignored;
  const std::string under = parent.empty() ? fs::temp_directory_path(ignored).string() : parent;
  const std::string start = prefix.empty() ? std::string("tidewar-") + program_invocation_short_name + "-" : prefix;
  std::string pattern = (under.empty() ? std::string("/tmp") : under) + "/" + start + "XXXXXX";
  // mkdtemp replaces the six X's in place, so `pattern` then holds the real name. On failure
  // `path` stays empty, and the destructor deletes nothing.
  if (::mkdtemp(pattern.data())) path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path.empty()) fs::remove_all(path, ignored);
}

std::string TempFolder::Name() const { return fs::path(path).filename().string(); }

// A file that cannot be opened reads as "", just like an empty one.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Opening this way empties an existing file first.
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}
