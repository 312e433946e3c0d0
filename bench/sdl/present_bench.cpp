// Cost of presenting one frame at x3 through the SDL host: a frame where everything changed, a battle
// frame where the radar sweep and the status line changed, and an unchanged frame. Needs a display
// (bench/measure_desktop.sh runs it on its own Xvfb); SDL_VIDEODRIVER=dummy measures the copy alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/host.h"

namespace {

constexpr int kW = 240, kH = 320;

bool OpenOnce() {
  static bool ok = [] {
    setenv("TIDEWAR_WINDOW_SCALE", "3", 1);
    return Host().OpenScreen(kW, kH, 0) == 0;
  }();
  return ok;
}

void Fill(std::vector<uint32_t>& frame, uint32_t seed, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      frame[size_t(y) * kW + size_t(x)] = (uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u) ^ seed) & 0xffffff;
}

void BM_PresentEverythingChanged(benchmark::State& state) {
  if (!OpenOnce()) return state.SkipWithError("no display");
  std::vector<uint32_t> a(kW * kH), b(kW * kH);
  Fill(a, 1, 0, 0, kW, kH);
  Fill(b, 2, 0, 0, kW, kH);
  bool flip = false;
  for (auto _ : state) {
    Host().Present((flip = !flip) ? a.data() : b.data(), kW, kH, kW);
    Host().PumpEvents();
  }
}
BENCHMARK(BM_PresentEverythingChanged)->Unit(benchmark::kMicrosecond);

void BM_PresentBattleFrame(benchmark::State& state) {
  if (!OpenOnce()) return state.SkipWithError("no display");
  std::vector<uint32_t> frame(kW * kH);
  Fill(frame, 1, 0, 0, kW, kH);
  uint32_t n = 0;
  for (auto _ : state) {
    Fill(frame, ++n, 3, 3, 141, 141);   // the radar sweep turns every frame
    Fill(frame, n, 5, 275, 235, 290);   // the status line scrolls
    Host().Present(frame.data(), kW, kH, kW);
    Host().PumpEvents();
  }
}
BENCHMARK(BM_PresentBattleFrame)->Unit(benchmark::kMicrosecond);

void BM_PresentUnchanged(benchmark::State& state) {
  if (!OpenOnce()) return state.SkipWithError("no display");
  std::vector<uint32_t> frame(kW * kH);
  Fill(frame, 3, 0, 0, kW, kH);
  Host().Present(frame.data(), kW, kH, kW);
  for (auto _ : state) {
    Host().Present(frame.data(), kW, kH, kW);
    Host().PumpEvents();
  }
}
BENCHMARK(BM_PresentUnchanged)->Unit(benchmark::kMicrosecond);

}   // namespace
