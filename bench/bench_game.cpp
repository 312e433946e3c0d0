// The game started once for the benchmarks, on the headless host with the generated assets beside
// the benchmark program, as the player would see it.
#include "bench/bench_game.h"

#include "app/winmain.h"

bool StartBenchGame() {
  static bool ok = [] {
    RegisterWindowClass(nullptr);
    return CreateMainWindow(nullptr, SW_SHOW) != 0;
  }();
  return ok;
}

// A new game with the whole fleet placed by the rules and one ship picked up.
bool StartBenchGameWithFleet() {
  static bool ok = [] {
    if (!StartBenchGame()) return false;
    game.NewGame();
    const int32_t places[5][3] = {{0, 6, 6}, {0, 9, 10}, {0, 2, 4}, {1, 2, 8}, {0, 9, 2}};   // orientation, col, row
    for (int i = 0; i < 5; ++i) {
      game.ships[i].orientation = places[i][0];
      game.ships[i].col = places[i][1];
      game.ships[i].row = places[i][2];
      game.ships[i].selected = 0;
      CFleetRules::ClampToGrid(game.ships, game.board, i);
      if (CFleetRules::IsBlocked(game.ships, game.board, i)) return false;
      CFleetRules::MarkShip(game.ships, game.board, i, 0);
    }
    game.ships[2].selected = 1;   // one ship picked up and pulsing
    game.selectedCode = int32_t(game.ships[2].size);
    return true;
  }();
  return ok;
}
