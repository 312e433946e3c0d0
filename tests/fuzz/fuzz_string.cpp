// String edits and conversions driven by arbitrary bytes: the first byte picks the operations.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "util/string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint8_t ops = data[0], a = data[1], b = data[2];
  std::vector<unsigned short> text;
  for (size_t i = 3; i + 1 < size; i += 2) text.push_back(uint16_t(data[i] | (data[i + 1] << 8)));
  size_t half = text.size() / 2;
  std::vector<unsigned short> what(text.begin(), text.begin() + long(half)),
      with(text.begin() + long(half), text.end());
  what.push_back(0);
  with.push_back(0);
  text.push_back(0);

  Mivo::String s(text.data());
  std::string bytes(reinterpret_cast<const char*>(data + 3), size - 3);
  Mivo::String narrow(bytes.c_str());
  if (ops & 1) s.Replace(what.data(), with.data());
  if (ops & 2) s.ReplaceIgnoreCase(with.data(), what.data());
  if (ops & 4) s.Insert(what.data(), a);
  if (ops & 8) s.CutSelection(a, b);
  if (ops & 16) s.Trim();
  if (ops & 32) {
    s.ToUpperCase();
    s.ToLowerCase();
    s.Reverse();
  }
  s.SubString(a, b);
  s.SubString(b);
  s.CharAt(a);
  s.ToInt();
  s.ToDouble();
  s = s.ToChar();   // assigning a string its own text
  s += s;           // appending a string to itself
  s = s + narrow;
  s.IsEqualIgnoreCase(narrow);
  return 0;
}
