// Cost of one frame of each screen besides placement and battle, headless, without the frame pacing:
// the splash, the main menu, a help page and both end screens.
#include <benchmark/benchmark.h>

#include "app/winmain.h"
#include "bench/bench_game.h"

namespace {

void BM_SplashFrame(benchmark::State& state) {
  if (!StartBenchGame()) return state.SkipWithError("the game did not start");
  game.state = GS_SETUP;
  for (auto _ : state) {
    game.countdown = 100;
    game.stylusEvent = 0;
    game.Init(nullptr);
    game.display.backBuffer->Flush();
  }
}
BENCHMARK(BM_SplashFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrame(benchmark::State& state) {
  if (!StartBenchGame()) return state.SkipWithError("the game did not start");
  game.state = GS_MAIN_MENU;
  game.resumeState = GS_PLACEMENT;   // RESUME drawn plainly
  game.menuSelection = 1;
  for (auto _ : state) {
    game.stylusEvent = 0;
    game.keyEvent = 0;
    game.MainMenu();
    game.display.backBuffer->Flush();
  }
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_HelpFrame(benchmark::State& state) {
  if (!StartBenchGame()) return state.SkipWithError("the game did not start");
  game.state = GS_HELP;
  game.helpPage = 0;   // the longer page
  for (auto _ : state) {
    game.stylusEvent = 0;
    game.inputDelay = 0;
    game.helpSwitchStrip.countdown = 0;
    game.HelpScreen();
    game.display.backBuffer->Flush();
  }
}
BENCHMARK(BM_HelpFrame)->Unit(benchmark::kMicrosecond);

void BM_GameOverFrame(benchmark::State& state) {
  if (!StartBenchGame()) return state.SkipWithError("the game did not start");
  game.endShipX = 0;
  for (auto _ : state) {
    game.GameOverScreen();
    game.display.backBuffer->Flush();
  }
}
BENCHMARK(BM_GameOverFrame)->Unit(benchmark::kMicrosecond);

void BM_CongratulationsFrame(benchmark::State& state) {
  if (!StartBenchGame()) return state.SkipWithError("the game did not start");
  for (auto _ : state) {
    game.endShipX = 40;   // the ship in full view
    game.CongratulationsScreen();
    game.display.backBuffer->Flush();
  }
}
BENCHMARK(BM_CongratulationsFrame)->Unit(benchmark::kMicrosecond);

}   // namespace
