#include "util/string.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include "platform/winsys.h"
#include "util/decimal.h"
#include "util/memory.h"

namespace Mivo {

namespace {

typedef unsigned short Char;

const Char kEmpty[1] = {0};

size_t Len(const Char* s) {
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

Char* NewBuffer(size_t chars) {
  // chars + 1 always fits: lengths are 32-bit.
  return static_cast<Char*>(Allocate((chars + 1) * sizeof(Char)));
}

// Replaces the content with `buffer` (exactly `n` characters and a zero), releasing the old text.
void Adopt(String& s, Char* buffer, size_t n) {
  Release(s.text);
  s.text = buffer;
  s.length = static_cast<unsigned int>(n);
}

// A buffer holding `a` (na characters), then `b`, then `c`.
Char* Join(const Char* a, size_t na, const Char* b, size_t nb, const Char* c, size_t nc) {
  Char* out = NewBuffer(na + nb + nc);
  if (na) std::memcpy(out, a, na * sizeof(Char));
  if (nb) std::memcpy(out + na, b, nb * sizeof(Char));
  if (nc) std::memcpy(out + na + nb, c, nc * sizeof(Char));
  out[na + nb + nc] = 0;
  return out;
}

// Case mapping for ASCII, Latin-1, Latin Extended-A, basic Greek and Cyrillic.
Char ToUpper(Char c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? Char(c - 32) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return Char(c - 32);
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return (c & 1) ? Char(c - 1) : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : Char(c - 1);
  if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return Char(c - 32);
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x430 && c <= 0x44F) return Char(c - 32);
  if (c >= 0x450 && c <= 0x45F) return Char(c - 80);
  return c;
}

Char ToLower(Char c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? Char(c + 32) : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return Char(c + 32);
  if (c == 0x178) return 0xFF;
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return (c & 1) ? c : Char(c + 1);
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? Char(c + 1) : c;
  if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) return Char(c + 32);
  if (c >= 0x410 && c <= 0x42F) return Char(c + 32);
  if (c >= 0x400 && c <= 0x40F) return Char(c + 80);
  return c;
}

// k characters of a and b equal, exactly or ignoring case (both folded to lower case).
bool Same(const Char* a, const Char* b, size_t k, bool ignoreCase) {
  for (size_t i = 0; i < k; ++i)
    if (ignoreCase ? ToLower(a[i]) != ToLower(b[i]) : a[i] != b[i]) return false;
  return true;
}

// 0-based index of the first occurrence of `what` (nw characters) in `s` (ns characters), or -1.
long Find(const Char* s, size_t ns, const Char* what, size_t nw, bool ignoreCase) {
  if (nw > ns) return -1;
  for (size_t i = 0; i + nw <= ns; ++i)
    if (Same(s + i, what, nw, ignoreCase)) return static_cast<long>(i);
  return -1;
}

bool IsBlank(Char c) { return c == ' ' || (c >= 9 && c <= 13); }

locale_t ClassicLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

}   // namespace

// Construction and destruction.

String::String() : length(0), text(nullptr), work(nullptr) {}

String::String(const String& other) : length(0), text(nullptr), work(nullptr) { NewString(other.text); }

String::String(const unsigned short* wide) : length(0), text(nullptr), work(nullptr) { NewString(wide); }

String::String(const char* narrow) : length(0), text(nullptr), work(nullptr) {
  if (!narrow) return;
  size_t n = std::strlen(narrow);
  Char* buffer = NewBuffer(n);
  for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<unsigned char>(narrow[i]);
  buffer[n] = 0;
  Adopt(*this, buffer, n);
}

String::String(int value) : length(0), text(nullptr), work(nullptr) { NewInteger(value); }

String::String(long value) : length(0), text(nullptr), work(nullptr) { NewInteger(value); }

String::String(double value) : length(0), text(nullptr), work(nullptr) { NewDouble(value); }

String::String(void* file) : length(0), text(nullptr), work(nullptr) { FileToString(file); }

String::~String() { NullString(); }

// Assignment builds the new content first, so the argument may be this string's own text.

void String::operator=(const String& other) {
  if (this == &other) return;
  NewString(other.text);
}

void String::operator=(const unsigned short* wide) { NewString(wide); }

void String::operator=(const char* narrow) {
  String converted(narrow);
  NewString(converted.text);
}

void String::operator=(int value) { NewInteger(value); }

void String::operator=(long value) { NewInteger(value); }

void String::operator=(double value) { NewDouble(value); }

void String::operator=(void* file) { FileToString(file); }

// Concatenation.

String String::operator+(const String& other) {
  AddString(other.text);
  return *this;
}

String String::operator+(const unsigned short* wide) {
  AddString(wide);
  return *this;
}

String String::operator+(const char* narrow) {
  String converted(narrow);
  AddString(converted.text);
  return *this;
}

String String::operator+(int value) {
  AddInteger(value);
  return *this;
}

String String::operator+(long value) {
  AddInteger(value);
  return *this;
}

String String::operator+(double value) {
  AddDouble(value);
  return *this;
}

void String::operator+=(const String& other) { AddString(other.text); }

void String::operator+=(const unsigned short* wide) { AddString(wide); }

void String::operator+=(const char* narrow) {
  String converted(narrow);
  AddString(converted.text);
}

void String::operator+=(int value) { AddInteger(value); }

void String::operator+=(long value) { AddInteger(value); }

void String::operator+=(double value) { AddDouble(value); }

// Access and comparison.

unsigned int String::GetLength() const { return length; }

unsigned short* String::ToChar() const {
  if (text) return text;
  // The empty string has no buffer; hand out a zero of this thread's own.
  static thread_local Char empty[1];
  empty[0] = 0;
  return empty;
}

unsigned short String::CharAt(unsigned int index) const {
  if (index < length) return text[index];
  if (index > length) SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

int String::ToInt() const { return ReadDecimal(text); }

long String::ToLong() const { return ReadDecimal(text); }

double String::ToDouble() const {
  if (!text) return 0.0;
  const Char* s = text;
  while (IsBlank(*s)) ++s;
  // The number is ASCII; the first other character ends it.
  size_t n = 0;
  while (s[n] && s[n] < 0x80) ++n;
  char* narrow = static_cast<char*>(Allocate(n + 1));
  for (size_t i = 0; i < n; ++i) narrow[i] = static_cast<char>(s[i]);
  narrow[n] = 0;
  double value = strtod_l(narrow, nullptr, ClassicLocale());
  Release(narrow);
  return value;
}

bool String::IsEqual(const String& other) const { return IsEqual(other.text); }

bool String::IsEqual(const unsigned short* wide) const {
  size_t n = Len(wide);
  return n == length && Same(ToChar(), wide ? wide : kEmpty, n, false);
}

bool String::IsEqualIgnoreCase(const String& other) const { return IsEqualIgnoreCase(other.text); }

bool String::IsEqualIgnoreCase(const unsigned short* wide) const {
  size_t n = Len(wide);
  return n == length && Same(ToChar(), wide ? wide : kEmpty, n, true);
}

long String::Contains(const String& other) const { return Contains(other.text); }

long String::Contains(const unsigned short* wide) const {
  return Find(ToChar(), length, wide ? wide : kEmpty, Len(wide), false) + 1;
}

long String::ContainsIgnoreCase(const String& other) const { return ContainsIgnoreCase(other.text); }

long String::ContainsIgnoreCase(const unsigned short* wide) const {
  // Both texts in upper case, on copies.
  String self(*this), what(wide);
  self.ToUpperCase();
  what.ToUpperCase();
  return self.Contains(what);
}

String String::SubString(unsigned int start) const { return SubString(start, length); }

String String::SubString(unsigned int start, unsigned int end) const {
  if (end > length) end = length;
  String result;
  if (start >= end) {
    result.NewString(kEmpty);
    return result;
  }
  Adopt(result, Join(text + start, end - start, nullptr, 0, nullptr, 0), end - start);
  return result;
}

// Edits build the new buffer before the old one is released, so an argument may be this string's own text.

String String::Trim() {
  size_t n = length;
  const Char* s = ToChar();
  size_t first = 0, last = n;
  while (first < n && s[first] == ' ') ++first;
  while (last > first && s[last - 1] == ' ') --last;
  if (first != 0 || last != n) Adopt(*this, Join(s + first, last - first, nullptr, 0, nullptr, 0), last - first);
  return *this;
}

String String::Insert(const unsigned short* wide, unsigned int position) {
  if (position > length) {
    SetLastError(ERROR_INVALID_INDEX);
    return *this;
  }
  size_t n = Len(wide);
  Adopt(*this, Join(ToChar(), position, wide, n, ToChar() + position, length - position), length + n);
  return *this;
}

String String::Insert(const String& other, unsigned int position) { return Insert(other.text, position); }

String String::CutSelection(unsigned int start, unsigned int end) {
  if (start > length || end > length) {
    SetLastError(ERROR_INVALID_INDEX);
    return String();
  }
  if (start < end) Adopt(*this, Join(text, start, text + end, length - end, nullptr, 0), length - (end - start));
  return *this;
}

String String::Replace(const unsigned short* what, unsigned short* with) { return ReplaceScan(what, with, false); }

String String::Replace(const unsigned short* what, const unsigned short* with) {
  return ReplaceScan(what, with, false);
}

String String::ReplaceIgnoreCase(const unsigned short* what, unsigned short* with) {
  return ReplaceScan(what, with, true);
}

String String::ReplaceIgnoreCase(const unsigned short* what, const unsigned short* with) {
  return ReplaceScan(what, with, true);
}

String String::ReplaceScan(const unsigned short* whatText, const unsigned short* withText, bool ignoreCase) {
  // Copies first: either text may be part of this string.
  String what(whatText), with(withText);
  size_t k = what.length;
  if (k == 0) return *this;   // an empty pattern would be found at every position forever
  // Replacement text that holds the pattern after its first character would be matched again one
  // position on, for ever: then the scan continues after what it has just inserted.
  bool skipInserted =
      Find(with.ToChar() + (with.length ? 1 : 0), with.length ? with.length - 1 : 0, what.text, k, ignoreCase) >= 0;
  // Each position once, moving on by one after a replacement: the scan resumes inside the inserted text.
  for (size_t n = 0; n <= length; ++n) {
    if (length - n < k || !Same(text + n, what.text, k, ignoreCase)) continue;
    Adopt(*this, Join(text, n, with.ToChar(), with.length, text + n + k, length - n - k), length - k + with.length);
    if (skipInserted) n += with.length - 1;
  }
  return *this;
}

String String::Reverse() {
  for (size_t i = 0, j = length; i + 1 < j; ++i, --j) {
    Char c = text[i];
    text[i] = text[j - 1];
    text[j - 1] = c;
  }
  return *this;
}

String String::ToLowerCase() {
  for (size_t i = 0; i < length; ++i) text[i] = ToLower(text[i]);
  return *this;
}

String String::ToUpperCase() {
  for (size_t i = 0; i < length; ++i) text[i] = ToUpper(text[i]);
  return *this;
}

// Private building blocks.

void String::NullString() {
  length = 0;
  Release(text);
  Release(work);
  text = nullptr;
  work = nullptr;
}

void String::NewString(const unsigned short* wide) {
  if (!wide) {
    NullString();
    return;
  }
  size_t n = Len(wide);
  Char* buffer = Join(wide, n, nullptr, 0, nullptr, 0);
  NullString();
  Adopt(*this, buffer, n);
}

void String::AddString(const unsigned short* wide) {
  size_t n = Len(wide);
  Adopt(*this, Join(ToChar(), length, wide, n, nullptr, 0), length + n);
}

void String::NewInteger(long value) {
  char digits[32];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  *end = 0;
  String converted(digits);
  NewString(converted.text);
}

void String::AddInteger(long value) {
  String converted(value);
  AddString(converted.text);
}

void String::NewDouble(double value) {
  // "%f": six digits after the point. The point is always ".", whatever the locale says.
  const size_t size = 1024;
  char* digits = static_cast<char*>(Allocate(size));
#ifdef __EMSCRIPTEN__
  // The web build's C++ library has no floating-point to_chars; its C library knows the "C" locale
  // alone, so printf's "%f" gives the same text.
  std::snprintf(digits, size, "%f", value);
#else
  auto result = std::to_chars(digits, digits + size - 1, value, std::chars_format::fixed, 6);
  *(result.ec == std::errc() ? result.ptr : digits) = 0;
#endif
  String converted(digits);
  Release(digits);
  NewString(converted.text);
}

void String::AddDouble(double value) {
  String converted(value);
  AddString(converted.text);
}

void String::FileToString(void* file) {
  NullString();
  FILE* f = static_cast<FILE*>(file);
  if (!f) {
    NewString(kEmpty);
    SetLastError(ERROR_NULL_FILE);
    return;
  }
  std::fseek(f, 0, SEEK_SET);
  // Every byte is one character; zero bytes cannot be part of the text and are left out.
  size_t capacity = 4096, n = 0;
  Char* buffer = NewBuffer(capacity);
  unsigned char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (n + got > capacity) {
      while (n + got > capacity) capacity *= 2;
      if (capacity > 0xFFFFFFFEu) OutOfMemory();
      Char* bigger = NewBuffer(capacity);
      std::memcpy(bigger, buffer, n * sizeof(Char));
      Release(buffer);
      buffer = bigger;
    }
    for (size_t i = 0; i < got; ++i)
      if (chunk[i]) buffer[n++] = chunk[i];
  }
  Adopt(*this, Join(buffer, n, nullptr, 0, nullptr, 0), n);
  Release(buffer);
}

}   // namespace Mivo
