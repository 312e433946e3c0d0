// rand() and srand() as the desktop's C library draws them (web build only; link it with the game so
// that it takes the place of the web C library's own). The game draws its random numbers from the C
// library: the menu's flickering lights, the ships placed where the middle is taken, the computer's
// fleet and shots. The web C library's rand() is another generator, so the same seed would give another
// game in the browser than on the desktop and in the scripted runner; this one gives the same numbers.
// The generator: the additive feedback one of glibc's random() (x^31 + x^3 + 1, state seeded by
// 16807 * x mod 2^31 - 1, the first 310 draws thrown away), whose rand() is random().
#include <cstdint>

namespace {

struct Feedback {
  int32_t r[31];
  int front = 3, rear = 0;
  bool seeded = false;

  void Seed(unsigned seed) {
    seeded = true;
    if (seed == 0) seed = 1;
    int32_t word = int32_t(seed);
    r[0] = word;
    for (int i = 1; i < 31; ++i) {
      // 16807 * word mod (2^31 - 1) without overflow (Schrage's method).
      const int32_t hi = word / 127773, lo = word % 127773;
      word = 16807 * lo - 2836 * hi;
      if (word < 0) word += 2147483647;
      r[i] = word;
    }
    front = 3;
    rear = 0;
    for (int i = 0; i < 310; ++i) Next();
  }

  int32_t Next() {
    const uint32_t v = uint32_t(r[front]) + uint32_t(r[rear]);
    r[front] = int32_t(v);
    if (++front >= 31) front = 0;
    if (++rear >= 31) rear = 0;
    return int32_t(v >> 1);
  }
};

Feedback g_random;

}   // namespace

extern "C" void srand(unsigned seed) { g_random.Seed(seed); }

extern "C" int rand() {
  // Unseeded, the C library draws as if seeded with 1.
  if (!g_random.seeded) g_random.Seed(1);
  return g_random.Next();
}
