#include "platform/web/page_query.h"

bool QueryDigits(const std::string& query, const std::string& name, unsigned maxDigits, uint32_t& value) {
  // Nine digits always fit 32 bits; more would wrap into a different number than the one written.
  if (maxDigits > 9) maxDigits = 9;
  size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string part = query.substr(start, end - start);
    const size_t eq = part.find('=');
    if (eq != std::string::npos && part.compare(0, eq, name) == 0 && eq == name.size()) {
      // Only the first parameter of that name counts, good or bad: a second cannot repair a bad first.
      const std::string digits = part.substr(eq + 1);
      if (digits.empty() || digits.size() > maxDigits) return false;
      uint32_t v = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint32_t(c - '0');
      }
      value = v;
      return true;
    }
    start = end + 1;
  }
  return false;
}
