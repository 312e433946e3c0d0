// Mivo::CMini: a small key=value text file, optionally grouped under "[section]" lines, kept open while the
// object is open. A key is answered from the first line that contains it anywhere, ignoring case; every
// change rewrites the whole file and reopens it. Reads and edits work from the file as it stands, even
// after a copy, another object or another program changed it. A file the player may not write is opened read-only:
// reads work, edits leave it untouched. Reads end at the file's first zero byte. Results: 1 success, 0 failure.
#pragma once
#include <cstdio>
#include "util/export.h"
#include "util/string.h"

namespace Mivo {

class MIVO_EXPORT CMini {
 public:
  FILE* file;    // the open file, or null when closed
  String name;   // its path while open, empty otherwise

  CMini();
  // A copy gets a stream of its own on the same open file, so each object closes only its own.
  CMini(const CMini& other);
  CMini& operator=(const CMini& other);
  virtual ~CMini();

  int Open(const unsigned short* path);
  // Opens for reading alone, for a caller that only reads: the file is never held open for writing, and
  // edits fail as on a file the player may not write.
  int OpenReadOnly(const unsigned short* path);
  int Create(const unsigned short* path, int overwrite);
  void Close();

  String GetString(unsigned short* key);
  String GetString(const unsigned short* key);
  int GetInt(unsigned short* key);
  int GetInt(const unsigned short* key);
  double GetDouble(unsigned short* key);
  double GetDouble(const unsigned short* key);

  // `section` null: no section. The text form returns 1 on a write in place or at the end, 0 when the file
  // is closed or read-only, the section is missing, or the entry went into its section.
  int Set(const unsigned short* key, unsigned short* value, unsigned short* section);
  int Set(const unsigned short* key, const unsigned short* value, const unsigned short* section);
  int Set(const unsigned short* key, int value, unsigned short* section);
  int Set(const unsigned short* key, double value, unsigned short* section);
  int NewSection(const unsigned short* section);

 private:
  void Rewrite(String content);
  bool Writable() const;
  int OpenFile(const unsigned short* path, bool forReading);

  bool readOnly = false;   // opened with OpenReadOnly: every reopening reads only too
};

}   // namespace Mivo
