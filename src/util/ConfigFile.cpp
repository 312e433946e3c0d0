#include "util/ConfigFile.h"

#include <cstdio>
#include <cstring>
#include "platform/files.h"

namespace {

// The runtime's decimal reader: leading white space, a sign, digits up to the first other character,
// 0 without digits; the result is 32 bits (clamped where the number does not fit).
int32_t ReadDecimal(const CConfigFile::Text& text) {
  const char* s = text.c_str();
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

}  // namespace

CConfigFile::CConfigFile() = default;

CConfigFile::~CConfigFile() = default;

int32_t CConfigFile::Load(std::string path) { return Load(path.c_str()); }

int32_t CConfigFile::Load(const char* path) {
  if (!path) return 1;
  FILE* file = OpenGameFile(std::string(path), "rb");
  if (!file) return 1;

  // The whole file; the text ends at its first zero byte.
  Text text;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    const void* end = std::memchr(chunk, 0, got);
    if (end) {
      text.append(chunk, static_cast<const char*>(end) - chunk);
      break;
    }
    text.append(chunk, got);
  }
  std::fclose(file);

  // Only text followed by a line feed is a line.
  size_t p = 0;
  for (size_t lf; (lf = text.find('\n', p)) != Text::npos; p = lf + 1) {
    size_t eq = text.find('=', p);
    if (eq == Text::npos || eq > lf) continue;
    size_t semicolon = text.find(';', eq + 1);
    size_t valueEnd = (semicolon == Text::npos || semicolon > lf) ? lf : semicolon;
    pairs.push_back(Pair{text.substr(p, eq - p), text.substr(eq + 1, valueEnd - eq - 1)});
  }
  return 0;
}

void CConfigFile::GetValue(const char* key, int32_t* target) {
  if (!key || !target) return;
  for (const Pair& pair : pairs)
    if (pair.key.find(key) != Text::npos) *target = ReadDecimal(pair.value);
}

void CConfigFile::GetValue(const char* key, uint32_t* target) {
  if (!key || !target) return;
  for (const Pair& pair : pairs)
    if (pair.key.find(key) != Text::npos) *target = static_cast<uint32_t>(ReadDecimal(pair.value));
}

void CConfigFile::GetValue(const std::string& key, int32_t* target) { GetValue(key.c_str(), target); }

void CConfigFile::GetValue(const std::string& key, uint32_t* target) { GetValue(key.c_str(), target); }
