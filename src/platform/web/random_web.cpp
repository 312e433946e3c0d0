// The web build's srand() and rand(): the desktop's generator (desktop_random.h), in place of the page's
// C library's own, so that a seed gives the game the desktop's and the runner's random numbers.
#include <cstdlib>

#include "platform/web/desktop_random.h"

namespace {
CDesktopRandom& Generator() {
  static CDesktopRandom* generator = [] {
    auto* g = new CDesktopRandom;   // never destroyed: exit handlers may still draw
    g->Seed(1);                     // rand() before any srand() is as after srand(1)
    return g;
  }();
  return *generator;
}
}   // namespace

extern "C" void srand(unsigned seed) { Generator().Seed(seed); }
extern "C" int rand() { return int(Generator().Next()); }
