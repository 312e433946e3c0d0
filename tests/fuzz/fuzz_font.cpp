// Cutting a font out of an arbitrary PNG, then measuring and drawing text with it.
#include <cstddef>
#include <cstdint>
#include "platform/files.h"
#include "platform/gapi.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = WriteFuzzFile("font.png", data, size);
  std::u16string wide = WidenLatin1(path);
  CGapiDraw draw;
  CGapiBitmapFont font(&draw);
  CGapiSurface target(&draw);
  if (font.CreateSurface(0, reinterpret_cast<const WCHAR*>(wide.c_str())) != 0) return 0;
  if (font.CreateFont(WTEXT("gameovr"), 0xff00ff, 0, nullptr) != 0) return 0;
  uint32_t width = 0;
  font.GetStringWidth(WTEXT("game over"), &width);
  target.CreateSurface(1, 64, 32);
  target.DrawTextW(-5, 2, WTEXT("game over"), &font, GDDRAWTEXT_CENTER, nullptr, GDBLTFAST_OPACITY, nullptr);
  return 0;
}
