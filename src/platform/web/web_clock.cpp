#include "platform/web/web_clock.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/test_clock.h"
#include "platform/web/page_query.h"

// One turn of the browser's event loop and no more: a message to the page's own channel comes back as
// a task after the input and the scripts already waiting, where a timer of 0 ms is held back 4 ms once
// timers nest, as the frames' waits do.
EM_ASYNC_JS(void, YieldOneTurn, (), {
  if (!Module.tidewarTurn) {
    var turn = {channel : new MessageChannel(), resume : null};
    turn.channel.port1.onmessage = function() {
      var resume = turn.resume;
      turn.resume = null;
      if (resume) resume();
    };
    Module.tidewarTurn = turn;
  }
  await new Promise(function(resolve) {
    Module.tidewarTurn.resume = resolve;
    Module.tidewarTurn.channel.port2.postMessage(0);
  });
});

namespace {

struct Clock {
  bool started = false;
  bool waitsOnly = false;   // the test clock: it moves only by the waits
  bool atOnce = false;      // and the waits take no real time
  double origin = 0;        // performance.now() when the clock started
  uint32_t base = 0;        // the tick count then, plus whatever it was moved on by since
  void (*task)() = nullptr;
  uint32_t periodMs = 0;
  double taskDue = 0;     // performance.now() when the task runs next
  double busySince = 0;   // when the last wait ended: the page reads how long the frames work between waits
  bool stopped = false;   // the game's display is suspended: the clock stands still
  double stoppedAt = 0;   // performance.now() when it stopped
  double stoppedFor = 0;  // the time it has stood still in all, left out of the ticks
};

Clock& C() {
  static Clock clock;
  if (!clock.started) {
    clock.started = true;
    clock.origin = emscripten_get_now();
    uint32_t seed = 0, fast = 0;
    clock.waitsOnly = PageSeed(seed);
    clock.atOnce = clock.waitsOnly && QueryDigits(PageQuery(), "fast", 1, fast) && fast == 1;
    clock.base = clock.waitsOnly ? kTestClockStart : uint32_t(std::fmod(emscripten_date_now(), 4294967296.0));
    clock.busySince = clock.origin;
  }
  return clock;
}

// The time between the end of one wait and the start of the next is the game's own work: the page adds
// it up (Module.tidewarBusyMs) for the frame cost it measures.
void CountBusy(double now) {
  const double busy = now - C().busySince;
  EM_ASM({ Module.tidewarBusyMs = (Module.tidewarBusyMs || 0) + $0; }, busy);
}

// Runs the sleep task if its time has come; returns the time after it.
double RunTaskWhenDue(Clock& c, double now) {
  if (!c.task || now < c.taskDue) return now;
  c.task();
  // And the task's share apart (Module.tidewarTaskMs): the sound's mixing.
  EM_ASM({ Module.tidewarTaskMs = (Module.tidewarTaskMs || 0) + $0; }, emscripten_get_now() - now);
  // The next run a period after this one, whenever this one came: a task held up (a background tab's
  // slow timers) runs once, not once for every period missed, and one run early at a wait's start
  // (WebSleep) does not fall due again within the same wait.
  c.taskDue = now + c.periodMs;
  return emscripten_get_now();
}

}   // namespace

// Whether the page is hidden (another tab, the screen off): its timers are then held back to one a
// second or less often.
EM_JS(int, PageHidden, (), { return (typeof document != "undefined" && document.hidden) ? 1 : 0; });

uint32_t WebTicks() {
  Clock& c = C();
  if (c.waitsOnly) return c.base;
  const double now = c.stopped ? c.stoppedAt : emscripten_get_now();
  return c.base + uint32_t(now - c.origin - c.stoppedFor);
}

void WebStopClock(bool stop) {
  Clock& c = C();
  if (stop == c.stopped) return;
  const double now = emscripten_get_now();
  if (stop) c.stoppedAt = now;
  else c.stoppedFor += now - c.stoppedAt;
  c.stopped = stop;
}

void WebAdvanceClock(uint32_t ms) { C().base += ms; }

void SetSleepTask(void (*task)(), uint32_t periodMs) {
  Clock& c = C();
  c.task = task;
  c.periodMs = periodMs;
  c.taskDue = emscripten_get_now();
}

void WebSleep(uint32_t ms) {
  Clock& c = C();
  double now = emscripten_get_now();
  CountBusy(now);
  if (c.atOnce) {
    // The page's tests play whole games in seconds: the clock moves by the wait, the browser gets its
    // turn, and the frame goes on. The sleep task keeps its real period.
    RunTaskWhenDue(c, now);
    YieldOneTurn();
    c.base += ms;
    c.busySince = emscripten_get_now();
    return;
  }
  const double end = now + ms;
  bool yielded = false;
  for (;;) {
    if (now >= end && yielded) break;
    // A task due before the wait ends runs now rather than waking the page a second time: its work
    // (topping the sound's queue up) is as good early. Only a wait so long that the task would come a
    // whole period late at its end is broken for it, so that a frame's wait is one wake-up.
    if (c.task && c.taskDue < end) c.taskDue = std::fmin(c.taskDue, now);
    now = RunTaskWhenDue(c, now);
    double until = end;
    if (c.task && c.taskDue + c.periodMs < until) until = c.taskDue;
    // A page hidden during the wait ends it on time all the same, through the page's own channel: the
    // frame then ends and the game, told of the hiding, stops its clock where the frame left it.
    if (PageHidden()) YieldOneTurn();
    else emscripten_sleep(unsigned(std::fmax(0.0, std::ceil(until - now))));
    yielded = true;
    now = emscripten_get_now();
  }
  // The test clock moves as the runner's does when the game sleeps: by what was asked. It moves once
  // the wait is over, so that the page, reading the game during the wait, sees the tick of the frame
  // it sees, as the runner's dump between two frames does.
  if (c.waitsOnly) c.base += ms;
  c.busySince = now;
}

void WebYieldWhenBusy(double ms) {
  Clock& c = C();
  const double now = emscripten_get_now();
  if (now - c.busySince < ms) return;
  CountBusy(now);
  YieldOneTurn();
  c.busySince = emscripten_get_now();
}

std::string PageQuery() {
  // The address's query as a C string the page allocates for us (freed here).
  char* search = reinterpret_cast<char*>(intptr_t(EM_ASM_INT({
    var s = (typeof location != "undefined" && location.search) ? location.search : "";
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  })));
  const std::string query = search ? search : "";
  std::free(search);
  return query;
}

bool PageSeed(uint32_t& seed) { return QueryDigits(PageQuery(), "seed", 9, seed); }
