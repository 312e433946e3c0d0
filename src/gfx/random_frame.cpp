// The main menu's randomly flickering elements: each chosen frame stays for delay + 1 game frames.
#include <cstdlib>
#include "app/game.h"

void CGame::StepRandomFrame(CSpriteStrip& strip, int32_t delay) {
  // A strip without frames has nothing to choose from (and nothing to divide by).
  if (strip.frameCount == 0) return;
  if (strip.countdown != 0) {
    --strip.countdown;
    return;
  }
  int32_t r = std::rand();
  strip.frame = r % int32_t(strip.frameCount) + 1;
  strip.countdown = delay;
}
