// The desktop C library's random numbers (srand/rand), computed the same way everywhere. The web page's
// C library has a generator of its own, so the same seed would give other ships, other shots and other
// menu flickers than on the desktop and in the headless runner; the web build's rand() and srand() are
// these instead (random_web.cpp), and a seeded page plays the runner's game.
#pragma once
#include <cstdint>

class CDesktopRandom {
 public:
  // As srand(seed); 0 counts as 1.
  void Seed(uint32_t seed);
  // As rand(): 0 to 2^31 - 1.
  int32_t Next();

 private:
  // The additive feedback generator x[i] = x[i-3] + x[i-31], started from a linear congruential one.
  static constexpr int kDegree = 31, kSeparation = 3;
  int32_t state[kDegree] = {};
  int front = kSeparation, rear = 0;
};
