// Loading arbitrary bytes as a PNG surface, then drawing it both ways.
#include <cstddef>
#include <cstdint>
#include "platform/files.h"
#include "platform/gapi.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = WriteFuzzFile("image.png", data, size);
  std::u16string wide = WidenLatin1(path);
  CGapiDraw draw;
  CGapiSurface surface(&draw), target(&draw);
  if (surface.CreateSurface(0, reinterpret_cast<const WCHAR*>(wide.c_str())) != 0) return 0;
  target.CreateSurface(1, 64, 64);
  target.BltFast(-3, -3, &surface, nullptr, 0, nullptr);
  RECT dest = {0, 0, 40, 40};
  target.Blt(&dest, &surface, nullptr, GDBLT_STRETCH_SMOOTH, nullptr);
  return 0;
}
