// The INI class on arbitrary files: reads, then edits that rewrite the file.
#include <cstddef>
#include <cstdint>
#include "platform/files.h"
#include "tests/fuzz/fuzz_common.h"
#include "util/mini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = WriteFuzzFile("file.ini", data, size);
  std::u16string wide = WidenLatin1(path);
  const unsigned short* p = reinterpret_cast<const unsigned short*>(wide.c_str());
  Mivo::CMini ini;
  if (!ini.Open(p)) return 0;
  ini.GetInt(WTEXT("width"));
  ini.GetDouble(WTEXT("height"));
  ini.GetString(WTEXT("bpp"));
  ini.Set(WTEXT("width"), WTEXT("320"), nullptr);
  ini.Set(WTEXT("speed"), 7, const_cast<unsigned short*>(WTEXT("game")));
  ini.Set(WTEXT("ratio"), 1.5, nullptr);
  ini.NewSection(WTEXT("extra"));
  ini.GetInt(WTEXT("speed"));
  ini.Close();
  return 0;
}
