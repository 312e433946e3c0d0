// Mivo::String: heap-held, zero-terminated 16-bit text with its length.
// An edit changes the string it is called on and returns a copy of the new content (operator+ too, which
// therefore appends to its left operand); SubString alone leaves the string as it is. Buffers hold exactly
// length + 1 characters. Nothing throws: an index out of range sets the thread's last error to 1734, a null
// file to 10009, and the operation yields a neutral value. Any argument may be the string itself or its
// own text. Narrow text is Latin-1, one byte per character.
#pragma once
#include "util/export.h"

namespace Mivo {

class MIVO_EXPORT String {
 public:
  unsigned int length;    // characters before the terminating zero
  unsigned short* text;   // length + 1 characters, or null for the empty string
  unsigned short* work;   // a second buffer for intermediate text, kept for other modules' layout; no part
                          // of the value, released when the string is cleared or destroyed

  String();
  String(const String& other);
  String(const unsigned short* wide);
  String(const char* narrow);
  String(int value);
  String(long value);
  String(double value);
  String(void* file);
  ~String();

  void operator=(const String& other);
  void operator=(const unsigned short* wide);
  void operator=(const char* narrow);
  void operator=(int value);
  void operator=(long value);
  void operator=(double value);
  void operator=(void* file);

  String operator+(const String& other);
  String operator+(const unsigned short* wide);
  String operator+(const char* narrow);
  String operator+(int value);
  String operator+(long value);
  String operator+(double value);
  void operator+=(const String& other);
  void operator+=(const unsigned short* wide);
  void operator+=(const char* narrow);
  void operator+=(int value);
  void operator+=(long value);
  void operator+=(double value);

  unsigned int GetLength() const;
  // The zero-terminated text, valid until the string next changes; characters may be overwritten through
  // it, the length may not change.
  unsigned short* ToChar() const;
  unsigned short CharAt(unsigned int index) const;
  int ToInt() const;
  long ToLong() const;
  double ToDouble() const;
  bool IsEqual(const String& other) const;
  bool IsEqual(const unsigned short* wide) const;
  bool IsEqualIgnoreCase(const String& other) const;
  bool IsEqualIgnoreCase(const unsigned short* wide) const;
  long Contains(const String& other) const;   // 1-based position, 0 when absent
  long Contains(const unsigned short* wide) const;
  long ContainsIgnoreCase(const String& other) const;
  long ContainsIgnoreCase(const unsigned short* wide) const;
  String SubString(unsigned int start) const;
  String SubString(unsigned int start, unsigned int end) const;

  String Trim();
  String Insert(const unsigned short* wide, unsigned int position);
  String Insert(const String& other, unsigned int position);
  String CutSelection(unsigned int start, unsigned int end);
  String Replace(const unsigned short* what, unsigned short* with);
  String Replace(const unsigned short* what, const unsigned short* with);
  String ReplaceIgnoreCase(const unsigned short* what, unsigned short* with);
  String ReplaceIgnoreCase(const unsigned short* what, const unsigned short* with);
  String Reverse();
  String ToLowerCase();
  String ToUpperCase();

 private:
  void NullString();
  void NewString(const unsigned short* wide);
  void AddString(const unsigned short* wide);
  void NewInteger(long value);
  void AddInteger(long value);
  void NewDouble(double value);
  void AddDouble(double value);
  void FileToString(void* file);
  // The shared scan of Replace and ReplaceIgnoreCase.
  String ReplaceScan(const unsigned short* what, const unsigned short* with, bool ignoreCase);
};

}   // namespace Mivo
