// The page's watch for a gamepad (web build only). Chromium polls the pads 250 times a second, on a
// thread of its own, for as long as a page listens for a pad's connection or has read the pads, pad or
// no pad; SDL's game controllers do both from their start. So the page starts them only once a pad has
// shown up, and until then listens for one during a part of every second only. A browser shows a pad
// to a page once one of its buttons is pressed while the page listens: a button held down is seen
// within a second, a pad the page has seen before it was reloaded at once.
#pragma once
#include <cstdint>

// How long the page listens in each period, in milliseconds of the game's clock.
constexpr uint32_t kPadWatchPeriodMs = 1000;
constexpr uint32_t kPadWatchListenMs = 250;

// Called every frame with the game's clock until it returns true: listens, or stops listening, for the
// part of the period `nowMs` is in. True once a pad has shown up: SDL's controllers start then, and the
// watch stays as it is until PadWatchAgain.
bool PadWatchSawPad(uint32_t nowMs);
// The last pad is gone and SDL's controllers are shut down: the page stops listening, and the watch
// starts again at the next PadWatchSawPad.
void PadWatchAgain();
