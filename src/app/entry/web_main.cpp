// The game in a web page: the same game object and message loop as the desktop's main.cpp, on the SDL
// host compiled for the browser. Two things are the page's own:
//  - "?seed=N" in the address does what the scripted runner's leading `seed N` does, after the game
//    object is built and before start-up (app/entry/test_seed.h; the page's clock then starts where the
//    runner's does, platform/test_clock.h), so that the page's random choices are the runner's.
//  - tidewar_state() gives the page the runner's `dump` of the game's state, for its tests.
//  - the kept files live in the browser's storage, and tidewar_keep() keeps a game in progress when the
//    page is hidden or left (the page never ends the program the way closing a window does).
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "app/entry/state_dump.h"
#include "app/entry/test_seed.h"
#include "app/keeping.h"
#include "app/winmain.h"
#include "audio/web_audio_step.h"
#include "platform/files.h"
#include "platform/web/browser_storage.h"
#include "platform/web/web_clock.h"
#include "platform/never_destroyed.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* tidewar_state() {
  std::string& dump = NeverDestroyed([] { return new std::string; });   // the page reads it after the call
  dump = DumpGameState();
  return dump.c_str();
}

namespace {
const char kKeptFolder[] = "/kept";
}   // namespace

// The page is left or frozen: the game in progress kept, and in the browser's storage before it goes.
extern "C" EMSCRIPTEN_KEEPALIVE void tidewar_keep() {
  KeepBrowserStorageNow(kKeptFolder, [] { KeepAtExit(game); });
}

int main() {
  KeepStandardStreamsOpen();
  // Where the browser keeps nothing, the game plays as it always has and its files stay in memory.
  if (MountBrowserStorage(kKeptFolder)) setenv("TIDEWAR_HOME", kKeptFolder, 1);
  // The audio thread's work, on the page's one thread; it mixes once the sound is up.
  RunAudioStepInWaits();
  uint32_t seed = 0;
  if (PageSeed(seed)) ApplyTestSeed(seed, WebAdvanceClock);
  // Reading the storage in above made main wait, so the runtime no longer sees main's return: the game's
  // end is told with exit, which the page hears whatever the code (Module.onExit).
  std::exit(WinMain(nullptr, nullptr, "", SW_SHOW));
}
