// Cost of one placement frame with the five ships on the playground and of one battle frame with an
// explosion running, on the headless host with the generated art, without the frame pacing.
#include <benchmark/benchmark.h>

#include "app/winmain.h"
#include "bench/bench_game.h"
#include "battle/opponent.h"
#include "platform/headless/headless_host.h"

namespace {

void BM_PlacementFrame(benchmark::State& state) {
  if (!StartBenchGameWithFleet()) {
    state.SkipWithError("the game did not start");
    return;
  }
  game.state = game.resumeState = GS_PLACEMENT;
  for (auto _ : state) {
    game.stylusEvent = 0;
    game.ingameNextStrip.frame = 1;
    game.Placement();
  }
}
BENCHMARK(BM_PlacementFrame)->Unit(benchmark::kMicrosecond);

void BM_BattleFrameWithExplosion(benchmark::State& state) {
  if (!StartBenchGameWithFleet()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (CShip& ship : game.ships) ship.selected = 0;
  COpponent::Instance()->PlaceFleet();
  for (uint32_t k = 0; k < game.board.size * game.board.size; ++k)
    if (game.board.cells[k] <= CELL_HALO) game.board.cells[k] = CELL_WATER;
  // Some shots on both playgrounds, as in the middle of a battle.
  for (int32_t k = 0; k < 40; ++k) {
    const int32_t cell = (k * 37) % int32_t(game.board.size * game.board.size);
    game.board.cells[cell] = game.board.cells[cell] >= 0 ? CELL_HIT : CELL_MISS;
    COpponent::Instance()->SetCell(cell, COpponent::Instance()->GetCell(cell) >= 0 ? CELL_HIT : CELL_MISS);
  }
  game.state = game.resumeState = GS_BATTLE;
  game.animQueue.clear();
  game.opponentTurn = 0;
  game.applyShots = 20;
  game.opponentHitCell = -1;
  game.opponentTarget = 6 * int32_t(game.board.size) + 7;
  game.aimVisible = 1;
  game.text = WTEXT("CHOOSE YOUR TARGET");
  for (auto _ : state) {
    game.explosionStrip.frame = 4;   // the explosion is running
    game.stylusEvent = 0;
    game.Battle();
  }
}
BENCHMARK(BM_BattleFrameWithExplosion)->Unit(benchmark::kMicrosecond);

}  // namespace
