#include "util/ConfigFile.h"

#include <cstdio>
#include <cstring>
#include "platform/files.h"
#include "util/Decimal.h"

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
    if (pair.key.find(key) != Text::npos) *target = Mivo::ReadDecimal(pair.value.c_str());
}

void CConfigFile::GetValue(const char* key, uint32_t* target) {
  if (!key || !target) return;
  for (const Pair& pair : pairs)
    if (pair.key.find(key) != Text::npos) *target = static_cast<uint32_t>(Mivo::ReadDecimal(pair.value.c_str()));
}

void CConfigFile::GetValue(const std::string& key, int32_t* target) { GetValue(key.c_str(), target); }

void CConfigFile::GetValue(const std::string& key, uint32_t* target) { GetValue(key.c_str(), target); }
