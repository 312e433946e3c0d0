// The battle frame of the native benchmark (BM_BattleFrameWithExplosion), timed inside the web page:
// built into the measuring page only (tidewar-measure.html, never shipped), with bench/battle_frame.cpp,
// and called by bench/web_figures.sh through
// Module.ccall('tidewar_bench_battle_frame', 'number', ['number'], [frames]) once the page has reached
// its main menu. It takes over the running game (a battle in the state the benchmark sets up),
// so it is for a page opened to be measured, not for play.
#include <emscripten/emscripten.h>

#include "bench/battle_frame.h"

namespace {

// After the set-up the frames cost more until the retained back buffer's kept tiles and the blends'
// memos hold the animations' rounds again (some 300 frames, the sea's and the ticker's rounds); the
// native benchmark's long run averages that away, so the frames timed here come after it.
constexpr int kWarmUpFrames = 600;

}   // namespace

// Milliseconds per frame over `frames` battle frames after the warm-up; -1 when the fleet does not fit
// the playground.
extern "C" EMSCRIPTEN_KEEPALIVE double tidewar_bench_battle_frame(int frames) {
  static const bool placed = PlaceBenchFleet();
  if (!placed || frames <= 0) return -1;
  SetUpBattleFrameWithExplosion();
  for (int i = 0; i < kWarmUpFrames; ++i) BattleFrameWithExplosion();
  const double start = emscripten_get_now();
  for (int i = 0; i < frames; ++i) BattleFrameWithExplosion();
  return (emscripten_get_now() - start) / frames;
}
