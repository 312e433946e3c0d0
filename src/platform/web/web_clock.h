// The page's clock and its waits (web build only). The game keeps its own frame loop: a wait gives
// control back to the browser (emscripten_sleep, through asyncify) and comes back when its time is up.
// The page has one thread, so the work a desktop thread does on its own every few milliseconds (mixing
// the next stretch of sound) is a task that the waits run whenever its period has passed.
#pragma once
#include <cstdint>
#include <string>

// Milliseconds. A page opened with a test seed keeps the headless runner's clock: it starts where the
// runner's starts and moves only by what the game waits, so that everything the game takes from the
// clock (its random seeds, its timers) is the runner's, frame for frame; the page still plays at the
// game's pace, since the waits are real, unless the address also has "fast=1": then each wait only
// gives the browser a turn, and the same game plays as fast as the page runs. Any other page has a
// real clock, started from the time of day as a desktop's tick count differs from run to run.
uint32_t WebTicks();
// Stops the clock (true) where it stands, or starts it again (false) from there: the time it stood
// still never shows in the ticks. The test clock, which moves only by the waits, is not affected.
void WebStopClock(bool stop);
// Moves the clock on without waiting, as the runner's seed does.
void WebAdvanceClock(uint32_t ms);
// Waits `ms` milliseconds, handing control to the browser meanwhile, and runs the sleep task when it is
// due, early at the wait's start when it falls due within the wait: a frame's wait wakes the page once.
// Always gives the browser at least one turn, even for 0.
void WebSleep(uint32_t ms);
// Gives the browser one turn, as a wait of 0 does but without running the sleep task and without moving
// any clock, when the game has worked at least `ms` milliseconds since the last wait ended.
void WebYieldWhenBusy(double ms);
// The task the waits run every `periodMs` (null: none).
void SetSleepTask(void (*task)(), uint32_t periodMs);
// The page's address query ("?seed=7&test=1"), "" without one.
std::string PageQuery();
// The page's test seed (the address's "?seed=N", digits only, at most 9); false without one.
bool PageSeed(uint32_t& seed);
