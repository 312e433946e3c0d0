// The settings reader on arbitrary file contents: loading and every getter.
#include <cstddef>
#include <cstdint>
#include "tests/fuzz/fuzz_common.h"
#include "util/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = WriteFuzzFile("settings.ini", data, size);
  CConfigFile config;
  if (config.Load(path.c_str()) != 0) return 0;
  int32_t s = 0;
  uint32_t u = 0;
  for (const char* key : {"width", "grid_width", "playground_fields", "a;b", "", "=", "playground_3_4_min_x"}) {
    config.GetValue(key, &s);
    config.GetValue(key, &u);
  }
  return 0;
}
