#include "platform/web/desktop_random.h"

void CDesktopRandom::Seed(uint32_t seed) {
  if (seed == 0) seed = 1;
  state[0] = int32_t(seed);
  // 16807 * x mod (2^31 - 1) without overflow (Schrage's method), from the seed taken as signed: a
  // seed of 2^31 or more starts the table from a negative number, as the desktop's does.
  int32_t word = int32_t(seed);
  for (int i = 1; i < kDegree; ++i) {
    const int32_t hi = word / 127773, lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word < 0) word += 2147483647;
    state[i] = word;
  }
  front = kSeparation;
  rear = 0;
  // The first ten rounds of the table are thrown away.
  for (int i = 0; i < kDegree * 10; ++i) Next();
}

int32_t CDesktopRandom::Next() {
  const uint32_t value = uint32_t(state[front]) + uint32_t(state[rear]);
  state[front] = int32_t(value);
  if (++front >= kDegree) front = 0;
  if (++rear >= kDegree) rear = 0;
  return int32_t(value >> 1);   // the lowest bit is the least random
}
