// Where two rows of 32-bit pixels differ, four pixels at a time where the processor allows: for the
// blits that keep what they drew and for presenting only what changed.
#pragma once
#include <cstdint>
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
