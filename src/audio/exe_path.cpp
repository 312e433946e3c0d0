#include <vector>

#include "audio/sound.h"
#include "platform/files.h"
#include "platform/winsys.h"

std::string MakeExePathA(const char* file) {
  // The module file name in a buffer that grows until the whole name fits: an install folder may be
  // deeper than any fixed size.
  std::vector<WCHAR> name(256);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    if (name.size() >= (1u << 20)) {   // no real path is this long; keep what was read
      break;
    }
    name.resize(name.size() * 2);
  }
  name.push_back(0);
  std::string exe = NarrowLatin1(name.data());
  size_t cut = exe.rfind('\\');
  std::string path = cut == std::string::npos ? std::string() : exe.substr(0, cut + 1);
  if (file) path += file;
  // libmikmod opens the file itself, so it needs the native name, separators mapped and case resolved.
  return NativePath(path);
}
