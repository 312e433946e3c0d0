// The runtime's decimal reader, shared by String (16-bit characters) and the settings reader (bytes).
#pragma once
#include <cstdint>

namespace Mivo {

// Leading white space, a sign, digits up to the first other character; 0 without digits or for a null
// text. The result is 32 bits, clamped where the number does not fit.
template <typename C>
int32_t ReadDecimal(const C* s) {
  if (!s) return 0;
  while (*s == ' ' || (*s >= 9 && *s <= 13)) ++s;
  bool negative = false;
  if (*s == '-' || *s == '+') negative = (*s++ == '-');
  long long value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    value = value * 10 + (*s - '0');
    if (value > 2147483648LL) value = 2147483648LL;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) value = 2147483647LL;
  return static_cast<int32_t>(value);
}

}   // namespace Mivo
