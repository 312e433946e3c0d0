// Where two rows of 32-bit pixels differ, four pixels at a time where the processor allows: for the
// blits that keep what they drew and for presenting only what changed. And whether two runs of bytes
// are the same, sixteen at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first pixel in [lo, hi) where rows d and u differ, and one past the last; hi and lo when they do
// not differ there.
inline int32_t FirstDifference(const uint32_t* d, const uint32_t* u, int32_t lo, int32_t hi) {
  int32_t i = lo;
#if defined(__SSE2__)
  for (; i + 4 <= hi; i += 4) {
    const __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i)));
    if (_mm_movemask_epi8(same) != 0xffff) break;
  }
#endif
  while (i < hi && d[i] == u[i]) ++i;
  return i;
}

inline int32_t LastDifference(const uint32_t* d, const uint32_t* u, int32_t lo, int32_t hi) {
  int32_t i = hi;   // one past the pixel looked at next
#if defined(__SSE2__)
  for (; i - 4 >= lo; i -= 4) {
    const __m128i same = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i - 4)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i - 4)));
    if (_mm_movemask_epi8(same) != 0xffff) break;
  }
#endif
  while (i > lo && d[i - 1] == u[i - 1]) --i;
  return i;
}

// Whether the n bytes at a and b are the same, sixteen at a time where the processor allows: the web
// page's C library compares a byte at a time, and the comparisons a frame makes (its kept rows, the
// inputs of its layers, its calls' effects) are short enough for this to keep up with the desktop's.
inline bool SameBytes(const void* a, const void* b, size_t n) {
#if defined(__SSE2__)
  const auto* p = static_cast<const unsigned char*>(a);
  const auto* q = static_cast<const unsigned char*>(b);
  auto same16 = [&](size_t at) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + at)))) == 0xffff;
  };
  if (n < 16) {
    for (size_t i = 0; i < n; ++i)
      if (p[i] != q[i]) return false;
    return true;
  }
  for (size_t at = 0; at + 16 <= n; at += 16)
    if (!same16(at)) return false;
  return n % 16 == 0 || same16(n - 16);   // the last bytes, overlapping those already compared
#else
  return std::memcmp(a, b, n) == 0;
#endif
}
