#include "platform/web/pad_watch.h"

#include <emscripten.h>

// Listens (1) or not (0) for a pad's connection; once one has come, listens whatever it is told, so
// that the browser keeps the pad shown until SDL's controllers listen too. Returns 1 once one has
// come. The page's Module.tidewarPadWatch says whether it listens now, and how often it has started.
EM_JS(int, PadWatchListen, (int on), {
  var w = Module.tidewarPadWatch;
  if (!w) {
    w = Module.tidewarPadWatch = {listening : false, started : 0, seen : false};
    w.connected = function() { w.seen = true; };
  }
  on = on || w.seen;
  if (on && !w.listening) {
    window.addEventListener('gamepadconnected', w.connected);
    w.started++;
  } else if (!on && w.listening) {
    window.removeEventListener('gamepadconnected', w.connected);
  }
  w.listening = !!on;
  return w.seen ? 1 : 0;
});

EM_JS(void, PadWatchForget, (), {
  if (Module.tidewarPadWatch) Module.tidewarPadWatch.seen = false;
});

namespace {
bool started = false;
uint32_t origin = 0;   // the clock when the watch started: it listens first
}   // namespace

bool PadWatchSawPad(uint32_t nowMs) {
  if (!started) {
    started = true;
    origin = nowMs;
  }
  return PadWatchListen((nowMs - origin) % kPadWatchPeriodMs < kPadWatchListenMs) != 0;
}

void PadWatchAgain() {
  PadWatchForget();
  PadWatchListen(0);
  started = false;
}
