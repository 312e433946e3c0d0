// A temporary folder for one test, removed with everything in it afterwards, and whole files read and
// written in one call.
#pragma once
#include <string>

class TempFolder {
 public:
  // Made under the system's temporary folder, or under `parent` (the sound classes look for their files
  // beside the test program, so sound tests make theirs there). Its name starts with `prefix`, by default
  // "tidewar-" and the test program's name. path is "" when it could not be made.
  explicit TempFolder(const std::string& prefix = "", const std::string& parent = "");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // A name inside the folder.
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  // The folder's own name, without its parent.
  std::string Name() const;

  std::string path;
};

// The whole file ("" when it cannot be read).
std::string ReadFile(const std::string& path);
// Replaces the file's contents by `bytes`.
void WriteFile(const std::string& path, const std::string& bytes);
